#include "ui/savefailure.h"

#include "settings/settingserror.h"
#include "ui/objectnames.h"

#include <QMessageBox>
#include <QStringDecoder>

#include <cerrno>
#include <optional>

#include <langinfo.h>

namespace {

QString NotARegularFileText()
{
    return QStringLiteral("通常のファイルではありません（FIFO、ソケット、デバイスなど）。");
}

std::optional<QString> SettingsReasonText(SettingsError error)
{
    switch (error) {
    case SettingsError::NoPlaceForSettings:
        return QStringLiteral("設定を置く場所がありません（ホームフォルダーが分からず、"
                              "プログラムのフォルダーは自分のものではありません）。");
    case SettingsError::NotARegularFile:
        return NotARegularFileText();
    case SettingsError::UnstorableText:
        return QStringLiteral("保存できない文字が含まれています。");
    case SettingsError::GroupWouldBeLost:
        return QStringLiteral("ファイルのグループを引き継げません。置き換えるとグループの"
                              "メンバーが今の権限を失います。");
    case SettingsError::UntrustedLink:
        return QStringLiteral("保存先へのシンボリックリンクは、ほかのユーザーが作ったか"
                              "向きを変えられるものなので、たどりません。");
    case SettingsError::OthersFolder:
        return QStringLiteral("保存先のフォルダーはほかのユーザーのものか、ほかのユーザーも"
                              "書き込めるので、root では保存しません。");
    case SettingsError::SeveralNamesInOpenFolder:
        return QStringLiteral("このファイルには別の名前（ハードリンク）があり、ほかのユーザーも"
                              "書き込めるフォルダーにあるので、保存しません。");
    case SettingsError::AccessListWouldBeLost:
        return QStringLiteral("ファイルのアクセス制御リスト（ACL）を引き継げません。置き換えると"
                              "ほかのユーザーの権限が変わります。");
    }
    return std::nullopt;
}

// The errors a save can meet, in the user's words rather than the system's.
std::optional<QString> SystemReasonText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込みの権限がありません。");
    case EROFS:
        return QStringLiteral("読み取り専用のファイルシステムです。");
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限（クォータ）に達しています。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります。");
    case ENOENT:
        return QStringLiteral("保存先のフォルダーがありません。");
    case ENOTDIR:
        return QStringLiteral("保存先のフォルダーの途中にフォルダーでないファイルがあります。");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが循環しています。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイルの名前が長すぎます。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルが使用中です。");
    // What opening a socket, or a device without its driver, reports.
    case ENXIO:
    case ENODEV:
        return NotARegularFileText();
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました。");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます。");
    case ENOMEM:
        return QStringLiteral("メモリーが足りません。");
    case EEXIST:
        return QStringLiteral("同じ名前のものがすでにあります（行き先のないリンクなど）。");
    case ENOSYS:
    case EOPNOTSUPP:
        return QStringLiteral("ファイルシステムがこの操作に対応していません。");
    case EXDEV:
        return QStringLiteral("別のファイルシステムをまたいでは置き換えられません。");
    default:
        return std::nullopt;
    }
}

// An error no table knows, in the program's words, with the system's own only as the detail.
// Those come in the encoding of the user's locale, which QString::fromLocal8Bit() would take for
// UTF-8 (Qt 6 does so on every Unix).
QString SystemText(std::error_code error)
{
    const QByteArray message = QByteArray::fromStdString(error.message());
    QStringDecoder decoder(::nl_langinfo(CODESET));
    const QString text = decoder.isValid() ? QString(decoder(message))
                                           : QString::fromLocal8Bit(message);
    return QStringLiteral("予期しないエラーです。詳細: %1（エラー番号 %2）")
            .arg(text)
            .arg(error.value());
}

QString ReasonText(std::error_code error)
{
    std::optional<QString> reason;
    if (error.category() == SettingsErrorCategory())
        reason = SettingsReasonText(static_cast<SettingsError>(error.value()));
    else if (error.category() == std::generic_category()
             || error.category() == std::system_category())
        reason = SystemReasonText(error.value());
    return reason ? *reason : SystemText(error);
}

} // namespace

QString SaveFailureText(const std::filesystem::path &file, std::error_code error)
{
    // Where there is no place for the settings, there is no file to name.
    if (file.empty())
        return QStringLiteral("設定を保存できませんでした。\n%1").arg(ReasonText(error));
    return QStringLiteral("設定を保存できませんでした。\n%1\n%2")
        .arg(QString::fromStdString(file.string()), ReasonText(error));
}

void ShowSaveFailure(QWidget *parent, const std::filesystem::path &file, std::error_code error)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("設定の保存"),
                                SaveFailureText(file, error), QMessageBox::Ok, parent);
    box->setObjectName(ObjectName::SaveFailureMessage);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
