#include "ui/savefailure.h"

#include <QMessageBox>

namespace {

QString ReasonText(std::error_code error)
{
    switch (static_cast<std::errc>(error.value())) {
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
        return QStringLiteral("書き込みの権限がありません。");
    case std::errc::read_only_file_system:
        return QStringLiteral("読み取り専用のファイルシステムです。");
    case std::errc::no_space_on_device:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case std::errc::file_too_large:
        return QStringLiteral("ファイルが大きすぎます。");
    case std::errc::is_a_directory:
        return QStringLiteral("同じ名前のフォルダーがあります。");
    case std::errc::no_such_file_or_directory:
    case std::errc::not_a_directory:
        return QStringLiteral("保存先のフォルダーがありません。");
    case std::errc::invalid_argument:
        return QStringLiteral("保存できない文字が含まれています。");
    default:
        return QStringLiteral("%1 (%2)").arg(QString::fromStdString(error.message()))
            .arg(error.value());
    }
}

} // namespace

QString SaveFailureText(const std::filesystem::path &file, std::error_code error)
{
    return QStringLiteral("設定を保存できませんでした。\n%1\n%2")
        .arg(QString::fromStdString(file.string()), ReasonText(error));
}

void ShowSaveFailure(QWidget *parent, const std::filesystem::path &file, std::error_code error)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("設定の保存"),
                                SaveFailureText(file, error), QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("SaveFailureMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
