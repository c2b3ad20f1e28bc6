// Screenshots of the editor's windows, for a person to look at:
//     editor_gallery OUT_DIR
// The frame with two windows (a shipped algorithm and a new one), the
// inspector of an input block and of an action block, the list dialog (and
// an entry it refused), the about box, the flowchart exported as PNG, PDF and
// SVG (render the PDF with pdftoppm to look at it), a comment grown to its
// text, the check's list after a save, four windows cascaded, and the
// flowchart's gestures: a wide algorithm scrolled to its left edge, fitted to
// the window, a block kind dragged over a link, a selection rectangle, the
// status bar's hint and the snapping grid.

#include "editor/AboutBox.h"
#include "editor/CheckResultsForm.h"
#include "editor/EditorClipboard.h"
#include "editor/MDIBlockForm.h"
#include "editor/ObjInspector.h"
#include "editor/RedagBlocksForm.h"
#include "editor/StringsRedagForm.h"
#include "flowchart/VisualContainer.h"
#include "model/ComonProcedures.h"

#include "support/GalleryShots.h"
#include "widgets/APIBalloon.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>
#include <cstdio>

namespace {

int IndexOfType(TLiveVisualContainer &C, qint32 AType)
{
    for (int I = 0; I < C.Count(); ++I)
        if (C.Block(I)->GetTypeIndex() == AType)
            return I;
    return -1;
}

void Settle(TLiveVisualContainer &AView)
{
    for (int I = 0; I < 3; ++I) {
        AView.viewport()->grab();
        QApplication::processEvents();
    }
}

void SendMouse(TLiveVisualContainer &AView, QEvent::Type AType, QPoint APos, Qt::MouseButtons AHeld)
{
    QMouseEvent E(AType, APos, AView.viewport()->mapToGlobal(APos),
                  AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AHeld,
                  Qt::NoModifier);
    QApplication::sendEvent(AView.viewport(), &E);
}

void GestureShots(TMDIBlockForm &AFrame, const QDir &AOut)
{
    TRedagBlocksForm *W =
        AFrame.OpenFile(QStringLiteral(KALCET_PROGRAM_DIR "/Alg/snip_stirrups.vac"));
    if (!W)
        return;
    AFrame.MdiArea()->activeSubWindow()->showMaximized();
    TLiveVisualContainer &V = *W->LiveContainer;
    const TLiveBlock *Wide = V.Block(IndexOfType(V, btInCondition));
    for (const char *Zoom : {"100", "200"}) {
        W->cbScale->setCurrentText(QLatin1String(Zoom));
        Settle(V);
        const long double Left = std::min(Wide->GetVertex(0).X, Wide->GetVertex(2).X);
        V.horizontalScrollBar()->setValue(int(std::floor(double(Left))) - 2);
        V.SetTopRow(0);
        Settle(V);
        SaveShot(AFrame, AOut, QStringLiteral("stirrups_left_%1.png").arg(QLatin1String(Zoom)));
    }
    // The hint of the block under the pointer, in the status bar.
    const TPixelPoint Over = V.LogToScreen((Wide->GetVertex(0).X + Wide->GetVertex(2).X) / 2 + 40,
                                           (Wide->GetVertex(0).Y + Wide->GetVertex(2).Y) / 2);
    SendMouse(V, QEvent::MouseMove, QPoint(Over.X, Over.Y), Qt::NoButton);
    SaveShot(AFrame, AOut, "stirrups_hint.png");
    W->aFitToWindow->trigger();
    Settle(V);
    SaveShot(AFrame, AOut, "stirrups_fit.png");
    W->SetChanged(false);
    AFrame.MdiArea()->activeSubWindow()->close();

    // A new algorithm with the grid on: a comment dragged over the link
    // after the input conditions, then a selection rectangle.
    TRedagBlocksForm *N = AFrame.NewWindow();
    AFrame.MdiArea()->activeSubWindow()->showMaximized();
    TLiveVisualContainer &G = *N->LiveContainer;
    N->aSnapToGrid->setChecked(true);
    G.SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
    G.AddBlock(G.Block(3))->SetText(QStringLiteral("M=q*l^2/8"));
    G.SetSelected(-1);
    Settle(G);
    const TFloatPoint A = G.Block(3)->GetLinkOutPoint(), B = G.Block(3)->Next()->GetLinkInPoint();
    const TPixelPoint L = G.LogToScreen((A.X + B.X) / 2, (A.Y + B.Y) / 2);
    QMimeData Mime;
    Mime.setData(BlockKindMimeType(), QByteArray::number(btText));
    QDragEnterEvent Enter(QPoint(L.X, L.Y), Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(G.viewport(), &Enter);
    QDragMoveEvent Move(QPoint(L.X, L.Y), Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(G.viewport(), &Move);
    Settle(G);
    SaveShot(AFrame, AOut, "drop_on_link_grid.png");
    QDragLeaveEvent Leave;
    QApplication::sendEvent(G.viewport(), &Leave);
    const TPixelPoint From = G.LogToScreen(60, 15), To = G.LogToScreen(150, 75);
    SendMouse(G, QEvent::MouseButtonPress, QPoint(From.X, From.Y), Qt::LeftButton);
    SendMouse(G, QEvent::MouseMove, QPoint(To.X, To.Y), Qt::LeftButton);
    Settle(G);
    SaveShot(AFrame, AOut, "selection_rectangle.png");
    SendMouse(G, QEvent::MouseButtonRelease, QPoint(To.X, To.Y), Qt::NoButton);
    Settle(G);
    SaveShot(AFrame, AOut, "selection_rectangle_done.png");
    N->SetChanged(false);
    AFrame.MdiArea()->activeSubWindow()->close();
}

} // namespace

int main(int argc, char *argv[])
{
    GalleryDefaultPlatform();
    QApplication App(argc, argv);
    QDir Out;
    if (!GalleryOutDir(argc, argv, "editor_gallery", Out))
        return 2;
    SetSoftErrorHandler([](const QString &T) { std::fprintf(stderr, "%s\n", qPrintable(T)); });
    SetErrorBoxHandler([](const QString &T) { std::fprintf(stderr, "%s\n", qPrintable(T)); });
    InstallEditorClipboard();

    TMDIBlockForm Frame;
    Frame.resize(1280, 800);
    Frame.show();
    TRedagBlocksForm *Beam = Frame.OpenFile(QStringLiteral(KALCET_PROGRAM_DIR "/Alg/beam.vac"));
    TRedagBlocksForm *New = Frame.NewWindow();
    New->LiveContainer->AddMaterialBlock(1);
    New->LiveContainer->AddChartBlock();
    Frame.TileVertically();
    if (!Beam)
        return 1;
    Frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(Beam->parentWidget()));
    TLiveVisualContainer &C = *Beam->LiveContainer;
    C.SetSelected(2);
    Beam->ObjectInspector->TopLevelRow(0)->setExpanded(true);
    SaveShot(Frame, Out, "frame_two_windows_input.png");
    SaveShot(*Beam->ObjectInspector, Out, "inspector_input.png");
    {
        // A default value that is no number: the stored one stays, the
        // balloon says why.
        TObjInspector &Insp = *Beam->ObjectInspector;
        TGridRow *Default = nullptr;
        for (TGridRow *R : Insp.Rows())
            if (!Default && R->Tag() == TObjInspector::vtDefault && Insp.VarOfRow(R))
                Default = R;
        if (Default) {
            for (TGridRow *P = Default->ParentRow(); P; P = P->ParentRow())
                P->setExpanded(true);
            QApplication::processEvents();
            Insp.EditValue(Default, QStringLiteral("14,5x"));
            QApplication::processEvents();
            QImage Shot = Frame.grab().toImage();
            if (TAPIBalloon *B = Insp.LastRefusal()) {
                QPainter P(&Shot);
                P.drawPixmap(B->pos() - Frame.geometry().topLeft(), B->grab());
                P.end();
                B->Close();
            }
            Shot.save(Out.filePath("inspector_refused.png"));
            std::printf("%s\n", qPrintable(Out.filePath("inspector_refused.png")));
        }
    }
    C.SetSelected(IndexOfType(C, btAction));
    SaveShot(Frame, Out, "frame_two_windows_action.png");
    SaveShot(*Beam->ObjectInspector, Out, "inspector_action.png");

    TStringsRedagForm List(Beam);
    List.SetInDataType(_idtCondition);
    List.SetInBlock(dynamic_cast<TLiveInBlock *>(C.Block(2)));
    List.SetListText(C.Block(3)->Text());
    List.eValue->setText(QStringLiteral("h>0"));
    SaveShot(List, Out, "list_dialog.png");
    // An entry refused: the line under the box says why.
    List.IncludeEntry(QStringLiteral("x>0"));
    SaveShot(List, Out, "list_dialog_refused.png");
    List.hide();

    TAboutBox About(&Frame);
    SaveShot(About, Out, "about_box.png");
    About.hide();

    for (const char *Ext : {"png", "pdf", "svg", "bmp"}) {
        const QString F = Out.filePath(QStringLiteral("export.") + QLatin1String(Ext));
        if (Beam->ExportPicture(F))
            std::printf("%s\n", qPrintable(F));
    }
    // The loop of the beam with its body, pasted into the new window.
    Frame.activateWindow();
    QApplication::setActiveWindow(&Frame);
    Frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(Beam->parentWidget()));
    C.SetSelected(IndexOfType(C, btLoop));
    Beam->LiveContainer->setFocus();
    QApplication::processEvents();
    if (Beam->BlockCopy()) {
        Frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(New->parentWidget()));
        New->LiveContainer->setFocus();
        QApplication::processEvents();
        New->LiveContainer->SetSelected(3);
        if (New->BlockPaste()) {
            Frame.MdiArea()->activeSubWindow()->showMaximized();
            SaveShot(Frame, Out, "pasted_loop.png");
        }
    }
    // A comment typed into a new window grows to its text; the check a save
    // starts shows its list when it is done.
    {
        TRedagBlocksForm *Notes = Frame.NewWindow();
        TLiveDocument &D = Notes->Document();
        D.SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
        TLiveBlock *A = D.AddBlock(D.Block(3));
        {
            TEditScope Scope(D, QStringLiteral("Змінити Formula"));
            A->SetText(QStringLiteral("M=q*l^2/8"));
        }
        D.SetObjectType(VisualObjectClassOf<TLiveTextBlock>());
        TLiveBlock *T = D.AddBlock(D.Block(3));
        D.SetSelected(D.IndexOf(T));
        Notes->ObjectInspector->EditValue(
            Notes->ObjectInspector->FindByName(QStringLiteral("Text")),
            QStringLiteral("Згинальний момент у прольоті від рівномірно розподіленого "
                           "навантаження q на балку прольотом l"));
        Frame.MdiArea()->activeSubWindow()->showMaximized();
        SaveShot(Frame, Out, "comment_grown.png");
        Frame.MdiArea()->activeSubWindow()->showNormal();
        D.SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
        TLiveBlock *Bad = D.AddBlock(A);
        {
            TEditScope Scope(D, QStringLiteral("Змінити Formula"));
            Bad->SetText(QStringLiteral("N=M/z"));
        }
        // A unit slip the check names with both dimensions.
        {
            TEditScope Scope(D, QStringLiteral("Додати змінні"));
            auto *In = static_cast<TLiveInBlock *>(D.Block(2));
            In->AddVar(QStringLiteral("b"), QStringLiteral("30"), QStringLiteral("см"),
                       QStringLiteral("Довжина"), QStringLiteral("Ширина"), QString(), 0);
            In->AddVar(QStringLiteral("h"), QStringLiteral("40"), QStringLiteral("см"),
                       QStringLiteral("Довжина"), QStringLiteral("Висота"), QString(), 0);
        }
        D.SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
        TLiveBlock *Slip = D.AddBlock(Bad);
        {
            TEditScope Scope(D, QStringLiteral("Змінити Formula"));
            Slip->SetText(QStringLiteral("A2=b*h+5"));
            Slip->SetVarType(QStringLiteral("Площа"));
        }
        if (Notes->SaveTo(Out.filePath(QStringLiteral("notes.vac")))) {
            while (Notes->CheckRunning())
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (Notes->CheckResults()) {
                Notes->CheckResults()->move(Frame.geometry().topLeft() + QPoint(300, 200));
                SaveShot(*Notes->CheckResults(), Out, "check_results.png");
                Notes->CheckResults()->close();
            }
        }
    }
    // Four windows cascaded: each a good share of the area, all inside it.
    Frame.NewWindow();
    Frame.Cascade();
    SaveShot(Frame, Out, "frame_cascade.png");
    for (TRedagBlocksForm *W : Frame.Windows())
        W->SetChanged(false);
    GestureShots(Frame, Out);
    return 0;
}
