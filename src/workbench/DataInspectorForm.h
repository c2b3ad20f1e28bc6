#pragma once

// The data inspector's place in the workbench: the dock shows this widget,
// the palette clears and refreshes it, the run command commits its edit.
// The rows of inputs and materials come with the inspector itself; until
// then it shows nothing.

#include <QWidget>

class TAlgorithmTask;

class TDataInspectorForm : public QWidget {
    Q_OBJECT

public:
    explicit TDataInspectorForm(QWidget *AParent = nullptr);

    TAlgorithmTask *Task() const { return FTask; }
    void SetTask(TAlgorithmTask *ATask);
    void Clear() { SetTask(nullptr); }
    // Rows read the task's values again (after a task file was opened).
    void RefreshAll();
    // Takes the focus, so that an edit in progress is committed.
    void CommitEdit();
    QSize sizeHint() const override { return {295, 400}; }

private:
    TAlgorithmTask *FTask = nullptr;
};
