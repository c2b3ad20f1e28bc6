/*
 * Fills the about dialog with the drawn editor icon at 96 pixels, the product name, a fixed
 * description, the company name and the file version.
 */
#include "AboutBox.h"

#include "EditorIcons.h"
#include "EditorVersion.h"

TAboutBox::TAboutBox(QWidget *AParent)
    : TAboutDialog({EditorIcon(eiSkemator).pixmap(96, 96), EditorVersion::ProductName(),
                    QStringLiteral("Редактор алгоритмів розрахунку для Kalcet"),
                    EditorVersion::CompanyName(), EditorVersion::FileVersion()},
                   AParent)
{}
