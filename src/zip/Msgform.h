#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TProgressBar3D;
class TZipMaster;

/// The "Zip Messages" window (Msgform): a sizeable tool window with the file being worked
/// on, the log of the running command, "Cancel" and "OK". Cancel while a command of the
/// component runs asks it to stop; otherwise it closes the window, as "OK" does. Log lines
/// are shown in batches, so a command over 100,000 files is not slowed down by its log.
class TMsgform : public QDialog {
    Q_OBJECT
public:
    explicit TMsgform(TZipMaster& master, QWidget* parent = nullptr);

    /// Empties the log.
    void ClearLog();
    /// Appends a line to the log (shown at the next pause for events, or by FlushLog).
    void Log(const QString& line);
    /// Shows the lines logged so far.
    void FlushLog();
    /// The whole log as shown after FlushLog.
    QString LogText() const;

    void CancelButClick();
    void DismissButClick();
    void FormActivate();

    QLabel* FileBeingManipulated;
    QPlainTextEdit* MsgMemo;
    QPushButton* CancelBut;
    QPushButton* DismissBut;
    TProgressBar3D* ProgressBar1;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TZipMaster& m_master;
    QStringList m_pending;
    QTimer m_flush;
};
