#pragma once
// The wait window shown during long work.
//
//   TWaitForm w(nullptr, "Gerando arquivo...");
//   w.ShowNow();                         // painted at once, blocks input to other windows
//   w.setProgress(i, n); w.Pump();       // inside a loop on the main thread
//   TWaitForm::Run("Aguarde", [&] { heavy(); });   // the task on a worker thread while the
//                                                  // window stays painted; rethrows
//
// Components: lblCaption ("Aguarde..."), Lmens1 (the message), Progress (hidden until a
// progress is set). Pump() processes pending paint and timer events but no user input.
// WaitCursor sets the busy cursor for its scope.

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;

namespace zalp {

class TWaitForm : public QDialog {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget* parent = nullptr, const QString& message = {});
    void ShowNow();
    void setMessage(const QString& m);
    void setProgress(int position, int maximum);
    void Step();
    static void Pump();
    // Runs `task` on the thread pool, showing a wait window with `message` until it ends.
    // The task must not touch widgets. Its exception, if any, is rethrown here.
    static void Run(const QString& message, std::function<void()> task);

    QLabel* Caption() const { return caption_; }
    QLabel* Message() const { return message_; }
    QProgressBar* Progress() const { return progress_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* caption_;
    QLabel* message_;
    QProgressBar* progress_;
    bool finished_ = false;
};

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace zalp
