// Screenshots of the editor's windows, for a person to look at:
//     editor_gallery OUT_DIR
// The frame with two windows (a shipped algorithm and a new one), the
// inspector of an input block and of an action block, the list dialog (and
// an entry it refused), the about box, the flowchart exported as PNG, PDF and
// SVG (render the PDF with pdftoppm to look at it), a comment grown to its
// text, the check's list after a save, and four windows cascaded.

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
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <cstdio>

namespace {

int IndexOfType(TLiveVisualContainer &C, qint32 AType)
{
    for (int I = 0; I < C.Count(); ++I)
        if (C.Block(I)->GetTypeIndex() == AType)
            return I;
    return -1;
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
    return 0;
}
