#pragma once

// A temporary program folder with algorithms, "Alg.act" and the translation
// file, and the main window made in it as the program makes it at start-up.
// Messages are recorded instead of shown; the unit set and report options
// come back as they were.

#include "tasks/TaskTestSupport.h"

#include "calc/UnitSet.h"
#include "tasks/CalcReport.h"
#include "tasks/KalcetIni.h"
#include "tasks/PaletteFile.h"
#include "tasks/TextStyles.h"
#include "workbench/Language.h"
#include "workbench/MainForm.h"

#include <QApplication>
#include <memory>

struct TWorkbenchFixture : TTaskFixture {
    TUnitSet OldUSU = USU;
    TReportOptions OldOptions = ReportOptions();
    TTextElements OldStyles = ReportSetUser();

    TWorkbenchFixture()
    {
        QDir(Dir.path()).mkpath("Sav");
        QDir(Dir.path()).mkpath("translations");
        QFile::copy(QStringLiteral(KALCET_PROGRAM_DIR "/translations/kalcet_en.qm"),
                    Dir.filePath("translations/kalcet_en.qm"));
    }
    ~TWorkbenchFixture() override
    {
        Main.reset();
        Language::Apply("UKR");
        USU = OldUSU;
        ReportOptions() = OldOptions;
        ReportSetUser() = OldStyles;
    }

    // An algorithm "Alg/AFile" named AName with the inputs and formulas given.
    static void SaveAlg(const QString &AFile, const QString &AName,
                        const QStringList &AFormulas = {"x=2*h"}, bool ATwoInputs = false)
    {
        TAlgBuilder A;
        A.Input("h", "0.5", "м", "Довжина");
        if (ATwoInputs)
            A.Input("b", "0.3", "м", "Довжина");
        for (const QString &F : AFormulas)
            A.Action(F, "Довжина", "Опис " + F);
        A.Save(AFile, AName);
    }

    static TPaletteButton Button(const QString &AFile, int ATab, const QString &ACat, int AIcon = 0)
    {
        return TPaletteButton{"Alg\\" + AFile, AIcon, ATab, ACat};
    }

    void WritePalette(const std::vector<TPaletteButton> &AButtons)
    {
        TPalette P;
        for (const TPaletteButton &B : AButtons)
            P.AddButton(B);
        SavePalette(Dir.filePath("Alg.act"), P);
    }

    // The main window as start-up makes it: settings, windows, palette.
    TMainForm &Start()
    {
        Main.reset();
        Main = std::make_unique<TMainForm>();
        Main->CreatePalette();
        return *Main;
    }

    // Closing writes the settings and the inputs.
    void Close()
    {
        Main->close();
        Main.reset();
    }

    std::unique_ptr<TMainForm> Main;
};
