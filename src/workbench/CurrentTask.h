#pragma once

// The workbench's one current task: created by the palette or by opening a
// task file, freed when another replaces it or the program ends. Views follow
// it through TaskChanged.

#include <QObject>
#include <QString>
#include <memory>

class TAlgorithmTask;

class TCurrentTask : public QObject {
    Q_OBJECT

public:
    explicit TCurrentTask(QObject *AParent = nullptr);
    ~TCurrentTask() override;

    TAlgorithmTask *Task() const { return FTask.get(); }
    // The algorithm's path relative to the program folder ("Alg\beam.vac").
    const QString &CurrentTaskPath() const { return FPath; }
    // While a run goes on the task must not be replaced or freed.
    bool Busy() const;

    // Saves the inputs to "Vars.ini" (a failed write is reported, the task
    // still goes) and frees the task. False while a run goes on.
    bool Close();
    // Stores the task's inputs in "Vars.ini". A file that cannot be written is
    // reported once, with its path; the failures after it are not, until a
    // write succeeds again. False when the file was not written.
    bool SaveInputs();
    // Opens the algorithm at APath as the palette does; raises what reading
    // the algorithm raises, with no task then.
    void Create(const QString &APath);
    // Takes a task made elsewhere (a task file).
    void Adopt(std::unique_ptr<TAlgorithmTask> ATask, const QString &APath);

Q_SIGNALS:
    // After every change; null when there is no task.
    void TaskChanged(TAlgorithmTask *ATask);

private:
    std::unique_ptr<TAlgorithmTask> FTask;
    QString FPath;
    bool FUnsavedReported = false;
};
