#pragma once

// "Про Програму" of the editor.

#include "widgets/AboutDialog.h"

class TAboutBox : public TAboutDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *AParent = nullptr);
};
