// Writes the sample algorithms, their flowchart pictures and a screenshot of
// the flowchart window into a folder, for a person to look at:
//     flowchart_gallery OUT_DIR

#include "flowchart/FlowchartImage.h"
#include "flowchart/QtCanvas.h"
#include "flowchart/VisualContainer.h"
#include "model/AlgorithmUnit.h"
#include "model/FlowchartPaint.h"
#include "support/SampleAlgorithms.h"
#include "support/SampleFlowcharts.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "flowchart_gallery OUT_DIR\n");
        return 2;
    }
    QDir Out(QString::fromLocal8Bit(argv[1]));
    Out.mkpath(".");

    std::vector<TSampleFlowchart> Samples = MakeSampleFlowcharts([](TBlockList &ABlocks) { FitBlocks(ABlocks); });
    Samples.push_back(TSampleFlowchart{"every_block.vac", "Кожен тип блоку", MakeEveryBlockAlgorithm()});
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
    View.grab(); // the first paint fits the blocks and asks for another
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
    return 0;
}
