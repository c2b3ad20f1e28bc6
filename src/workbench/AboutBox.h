#pragma once

// "Про Програму" of the workbench.

#include "widgets/AboutDialog.h"

class TAboutBox : public TAboutDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *AParent = nullptr);
};
