/*
 * Fills the shared about dialog with the workbench's picture, product name, a description line,
 * company name and version.
 */
#include "AboutBox.h"

#include "TaskPicture.h"
#include "VersionInfo.h"

TAboutBox::TAboutBox(QWidget *AParent)
    : TAboutDialog({KalcetPicture(96), VersionInfo::ProductName(),
                    tr("Розрахунки будівельних конструкцій за нормами України"),
                    VersionInfo::CompanyName(), VersionInfo::FileVersion()},
                   AParent)
{}
