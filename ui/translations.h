#pragma once

class QCoreApplication;

// The program speaks Japanese whatever the system locale is, and so do Qt's own dialogs.
void InstallJapaneseTranslations(QCoreApplication &application);
