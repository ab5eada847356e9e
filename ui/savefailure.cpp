#include "ui/savefailure.h"

#include "settings/settingserror.h"
#include "ui/objectnames.h"
#include "ui/texts.h"

#include <QMessageBox>
#include <QStringDecoder>

#include <cerrno>
#include <optional>

#include <langinfo.h>

namespace {

std::optional<QString> SettingsReasonText(SettingsError error)
{
    switch (error) {
    case SettingsError::NoPlaceForSettings:
        return Texts::SaveFailure::NoPlaceForSettings.toString();
    case SettingsError::NotARegularFile:
        return Texts::SaveFailure::NotARegularFile.toString();
    case SettingsError::UnstorableText:
        return Texts::SaveFailure::UnstorableText.toString();
    case SettingsError::GroupWouldBeLost:
        return Texts::SaveFailure::GroupWouldBeLost.toString();
    case SettingsError::UntrustedLink:
        return Texts::SaveFailure::UntrustedLink.toString();
    case SettingsError::OthersFolder:
        return Texts::SaveFailure::OthersFolder.toString();
    case SettingsError::SeveralNamesInOpenFolder:
        return Texts::SaveFailure::SeveralNamesInOpenFolder.toString();
    case SettingsError::AccessListWouldBeLost:
        return Texts::SaveFailure::AccessListWouldBeLost.toString();
    }
    return std::nullopt;
}

// The errors a save can meet, in the user's words rather than the system's.
std::optional<QString> SystemReasonText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return Texts::SaveFailure::NoPermission.toString();
    case EROFS:
        return Texts::SaveFailure::ReadOnlyFileSystem.toString();
    case ENOSPC:
        return Texts::SaveFailure::DiskFull.toString();
    case EDQUOT:
        return Texts::SaveFailure::QuotaReached.toString();
    case EFBIG:
        return Texts::SaveFailure::FileTooLarge.toString();
    case EISDIR:
        return Texts::SaveFailure::FolderOfThatName.toString();
    case ENOENT:
        return Texts::SaveFailure::NoFolder.toString();
    case ENOTDIR:
        return Texts::SaveFailure::FileOnTheWay.toString();
    case ELOOP:
        return Texts::SaveFailure::LinkLoop.toString();
    case ENAMETOOLONG:
        return Texts::SaveFailure::NameTooLong.toString();
    case EBUSY:
    case ETXTBSY:
        return Texts::SaveFailure::FileBusy.toString();
    // What opening a socket, or a device without its driver, reports.
    case ENXIO:
    case ENODEV:
        return Texts::SaveFailure::NotARegularFile.toString();
    case EIO:
        return Texts::SaveFailure::DiskError.toString();
    case EMFILE:
    case ENFILE:
        return Texts::SaveFailure::TooManyOpenFiles.toString();
    case ENOMEM:
        return Texts::SaveFailure::OutOfMemory.toString();
    case EEXIST:
        return Texts::SaveFailure::NameTaken.toString();
    case ENOSYS:
    case EOPNOTSUPP:
        return Texts::SaveFailure::NotSupported.toString();
    case EXDEV:
        return Texts::SaveFailure::AcrossFileSystems.toString();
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
    return Texts::SaveFailure::Unexpected.toString().arg(text).arg(error.value());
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
        return Texts::SaveFailure::MessageWithoutFile.toString().arg(ReasonText(error));
    return Texts::SaveFailure::Message.toString()
        .arg(QString::fromStdString(file.string()), ReasonText(error));
}

void ShowSaveFailure(QWidget *parent, const std::filesystem::path &file, std::error_code error)
{
    auto *box = new QMessageBox(QMessageBox::Warning, Texts::SaveFailure::Title.toString(),
                                SaveFailureText(file, error), QMessageBox::Ok, parent);
    box->setObjectName(ObjectName::SaveFailureMessage);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
