#pragma once

#include "settings/posixfile.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

// The folder that a file is saved in, opened by walking the file's path one name at a time on
// descriptors, never letting the system follow a symbolic link: what is checked on the way is
// what is written into, whatever anyone renames or re-points meanwhile.
//
// A symbolic link, at the file or at a folder on the way, is followed only when it belongs to
// the saver or root, the folder holding it and the folder it finally leads into belong to the
// saver or root and no one else may write them, and every folder passed on the way (before and
// after it) belongs to the saver or root and either no one else may write it or it is sticky
// (as /tmp is: there, no one else may rename or remove what the saver put in it). Otherwise
// SettingsError::UntrustedLink. Root never saves into a folder that another user owns or that
// others may write (SettingsError::OthersFolder).
class SaveFolder
{
public:
    enum class MissingFolders { Refuse, Create };

    // Opens the folder that holds file. With MissingFolders::Create, folders missing on the way
    // as the path names them are made (never at the target of a link, and never in a folder
    // that no one may write: permission_denied even for root).
    static std::error_code open(const std::filesystem::path &file, MissingFolders missing,
                                SaveFolder &folder);

    // O_RDONLY when the folder may be read, else O_PATH.
    int descriptor() const { return m_descriptor.get(); }
    bool isReadable() const { return m_readable; }
    const struct stat &info() const { return m_info; }
    // The file's name in the folder: never a symbolic link when open() returned.
    const std::string &name() const { return m_name; }
    // The folder belongs to the saver or root and no one else may write it: no one else can
    // put a name into it or take one out.
    bool isClosedToOthers() const;

private:
    UniqueFileDescriptor m_descriptor;
    bool m_readable = false;
    struct stat m_info = {};
    std::string m_name;
};
