#pragma once

#include <QString>

#include <filesystem>
#include <system_error>

class QWidget;

// A short Japanese message saying that the settings could not be saved, naming the file and why.
QString SaveFailureText(const std::filesystem::path &file, std::error_code error);

// Tells the user, without blocking the caller; the message box deletes itself when closed.
void ShowSaveFailure(QWidget *parent, const std::filesystem::path &file, std::error_code error);
