#include "DataInspectorForm.h"

TDataInspectorForm::TDataInspectorForm(QWidget *AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("DataInspector"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(120);
}

void TDataInspectorForm::SetTask(TAlgorithmTask *ATask)
{
    FTask = ATask;
    RefreshAll();
}

void TDataInspectorForm::RefreshAll()
{
    update();
}

void TDataInspectorForm::CommitEdit()
{
    setFocus(Qt::OtherFocusReason);
}
