// Writes the sample algorithms, their flowchart pictures and a screenshot of
// the flowchart window (the workbench's read-only view too, scrolled to a
// drawing's left edge past the page) into a folder, for a person to look at:
//     flowchart_gallery OUT_DIR

#include "flowchart/FlowchartImage.h"
#include "flowchart/QtCanvas.h"
#include "flowchart/VisualContainer.h"
#include "model/AlgorithmUnit.h"
#include "model/FlowchartPaint.h"
#include "support/GalleryShots.h"
#include "support/SampleAlgorithms.h"
#include "support/SampleFlowcharts.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QUndoStack>
#include <cmath>
#include <cstdio>

namespace {

// Grabs the window as a person sees it: the first paint fits the blocks to
// their formulas and asks for another.
void Save(TLiveVisualContainer &W, const QDir &AOut, const char *AName)
{
    QApplication::processEvents();
    W.grab();
    const QString File = AOut.filePath(QString::fromLatin1(AName));
    W.grab().save(File);
    std::printf("%s\n", qPrintable(File));
}

// A press of the left button on a logical point, as the mouse gives it.
void Press(TLiveVisualContainer &W, const TFloatPoint &P, bool ACtrl = false)
{
    const TPixelPoint S = W.LogToScreen(P.X, P.Y);
    W.MouseDown(W, S.X, S.Y, ACtrl);
    W.MouseUp();
}

TFloatPoint Centre(const TLiveBlock *B)
{
    return TFloatPoint{(B->GetBasePoint(0).X + B->GetBasePoint(1).X) / 2,
                       (B->GetBasePoint(0).Y + B->GetBasePoint(1).Y) / 2};
}

template <typename T>
TLiveBlock *PressWith(TLiveVisualContainer &W, const TFloatPoint &P, const QString &AText)
{
    W.SetObjectType(VisualObjectClassOf<T>());
    const int Before = W.Count();
    Press(W, P);
    TLiveBlock *B = W.Block(Before);
    if (B)
        B->SetText(AText);
    return B;
}

// The editor's window through a few edits made with the pointer: both
// branches of a condition, a loop with a body, a multi-selection, a deletion
// and its undo.
void EditingSeries(const QDir &AOut)
{
    TLiveVisualContainer W;
    W.SetDpi(96);
    W.SetLogicalWidth(220);
    W.SetLogicalHeight(1000);
    W.resize(900, 720);
    W.show();
    QApplication::processEvents();
    W.AddBaseBlocks();
    static_cast<TLiveInBlock *>(W.Block(2))->AddVar("M", "150", "кН*м", "Момент", "", "", 0);
    static_cast<TLiveInBlock *>(W.Block(2))->AddVar("h", "0.5", "м", "Довжина", "", "", 0);
    W.Block(3)->SetText("M>0");
    W.AddMaterialBlock(1);

    TLiveBlock *A = PressWith<TLiveActionBlock>(W, Centre(W.Block(3)), "h_0=h-0.04");
    A->SetVarType("Довжина");
    auto *C =
        static_cast<TLiveConditionBlock *>(PressWith<TLiveConditionBlock>(W, Centre(A), "M<=M_u"));
    const TFloatPoint TrueStub{C->GetLinkTrueOutPoint().X - 4, C->GetLinkTrueOutPoint().Y};
    const TFloatPoint FalseStub{C->GetLinkFalseOutPoint().X + 4, C->GetLinkFalseOutPoint().Y};
    PressWith<TLiveTextBlock>(W, TrueStub, "Міцність забезпечено");
    TLiveBlock *F = PressWith<TLiveActionBlock>(W, FalseStub, "A_s=M*k_s");
    F->SetVarType("Площа арматури");
    PressWith<TLiveActionBlock>(W, Centre(F), "n=A_s*k_n")->SetVarType("Коефіцієнт");
    W.SetSelected(-1);
    Save(W, AOut, "edit_1_branches.png");

    auto *L = static_cast<TLiveLoopBlock *>(PressWith<TLiveLoopBlock>(W, Centre(C), "i>n"));
    TLiveBlock *E = L->NextFalse();
    PressWith<TLiveActionBlock>(W, Centre(E), "i=i+1")->SetVarType("Коефіцієнт");
    PressWith<TLiveActionBlock>(W, Centre(E), "s=s+a_s")->SetVarType("Площа арматури");
    W.SetSelected(-1);
    Save(W, AOut, "edit_2_loop_with_body.png");

    Press(W, Centre(A));
    Press(W, Centre(C), true);
    Press(W, Centre(L), true);
    Save(W, AOut, "edit_3_multiselection.png");

    Press(W, Centre(W.Block(0)));
    W.SetSelected(W.IndexOf(C));
    W.DeleteKey();
    Save(W, AOut, "edit_4_after_delete.png");

    W.UndoStack()->undo();
    Save(W, AOut, "edit_5_delete_undone.png");
    std::printf("undo stack: %d steps, next undo \"%s\"\n", W.UndoStack()->count(),
                qPrintable(W.UndoStack()->undoText()));
}

} // namespace

int main(int argc, char *argv[])
{
    GalleryDefaultPlatform();
    QApplication App(argc, argv);
    QDir Out;
    if (!GalleryOutDir(argc, argv, "flowchart_gallery", Out))
        return 2;

    std::vector<TSampleFlowchart> Samples =
        MakeSampleFlowcharts([](TBlockList &ABlocks) { FitBlocks(ABlocks); });
    Samples.push_back(
        TSampleFlowchart{"every_block.vac", "Кожен тип блоку", MakeEveryBlockAlgorithm()});
    for (const TSampleFlowchart &S : Samples) {
        const QString Vac = Out.filePath(S.FileName);
        SaveAllBlocks(Vac, S.Blocks, S.Name);
        for (int Scale : {100, 200}) {
            TFlowchartImageOptions O;
            O.Scale = Scale;
            const QString Png = Out.filePath(QFileInfo(S.FileName).completeBaseName() +
                                             (Scale == 100 ? "" : "@2x") + ".png");
            RenderFlowchartFile(Vac, O).save(Png);
            std::printf("%s\n", qPrintable(Png));
        }
    }

    // The window as the report shows a run: the executed path in lime.
    TAlgorithm Alg;
    Alg.LoadBlocks(Out.filePath("beam_bending.vac"));
    for (int I : {0, 2, 3, 4, 5, 6, 7, 8})
        Alg.Objects()[size_t(I)]->SetCalculated(true);
    TLiveVisualContainer View;
    View.SetDpi(96);
    View.resize(900, 640);
    View.SetAlgorithm(Alg);
    View.SetSelected(9);
    View.show();
    QApplication::processEvents(); // scroll bars settle in a layout pass
    View.grab();                   // the first paint fits the blocks and asks for another
    View.grab().save(Out.filePath("window.png"));
    View.SetScale(50);
    View.SetLogicalHeight(1000);
    QApplication::processEvents();
    View.grab();
    View.grab().save(Out.filePath("window_zoom50.png"));
    std::printf("%s\n", qPrintable(Out.filePath("window.png")));

    // The benchmark's 1,000 blocks, scrolled to the middle.
    TAlgorithm Large;
    Large.Objects() = MakeLargeFlowchart(1000, [](TBlockList &ABlocks) { FitBlocks(ABlocks); });
    long double Bottom = 0;
    for (const auto &B : Large.Objects())
        Bottom = std::max(Bottom, B->GetBottomYLogCord());
    TLiveVisualContainer Big;
    Big.SetDpi(96);
    Big.SetLogicalWidth(400);
    Big.SetLogicalHeight(int(Bottom) + 20);
    Big.resize(1280, 1024);
    Big.SetAlgorithm(Large);
    Big.show();
    QApplication::processEvents();
    Big.SetTopRow(Big.LogicalHeight() / 2);
    Big.grab();
    Big.grab().save(Out.filePath("large_middle.png"));
    std::printf("%s (%zu blocks, %d mm tall)\n", qPrintable(Out.filePath("large_middle.png")),
                Large.Objects().size(), Big.LogicalHeight());

    // The workbench's read-only view of an algorithm whose input
    // conditions reach left of the page, scrolled to their left edge.
    {
        TAlgorithm Wide;
        QString Name;
        LoadAllBlocks(QStringLiteral(KALCET_PROGRAM_DIR "/Alg/snip_stirrups.vac"), Wide.Objects(),
                      nullptr, Name, nullptr);
        TLiveVisualContainer ReadOnly;
        ReadOnly.SetDpi(96);
        ReadOnly.SetLogicalWidth(1000);
        ReadOnly.SetLogicalHeight(5000);
        ReadOnly.SetCanSelect(false);
        ReadOnly.SetAlgorithm(Wide);
        ReadOnly.resize(800, 500);
        ReadOnly.show();
        for (const int Zoom : {100, 200}) {
            ReadOnly.SetScale(Zoom);
            for (int I = 0; I < 3; ++I) {
                ReadOnly.grab();
                QApplication::processEvents();
            }
            long double Left = 0;
            for (const TLiveBlock *B : ReadOnly.Blocks())
                if (B->GetTypeIndex() == btInCondition)
                    Left = std::min(B->GetVertex(0).X, B->GetVertex(2).X);
            ReadOnly.horizontalScrollBar()->setValue(int(std::floor(double(Left))) - 2);
            const QString F = Out.filePath(QStringLiteral("readonly_left_%1.png").arg(Zoom));
            ReadOnly.grab().save(F);
            std::printf("%s\n", qPrintable(F));
        }
    }

    EditingSeries(Out);
    return 0;
}
