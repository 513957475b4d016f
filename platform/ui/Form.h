#pragma once
// Form base of every window of the program, with the platform's modal results.
//
//   class TFrmX : public zalp::TForm { ... };          // objectName = component name
//   TFrmX f;  int r = f.ShowModal();                     // r is a TModalResult value
//   f.setModalResult(mrOk);                              // closes a modal form with mrOk
//   f.bindModalResult(btn, mrCancel);                    // button click sets the result
//   f.Show(); f.Close(); f.ShowAsMdiChild(area, true, true);
//   auto* e = f.Component<TEdit>("DBEdit1");             // throws std::out_of_range if absent
//
// Overridables mirror the form events: FormCreate() (call it from the derived constructor
// when wanted), FormShow() on the first show, FormCloseQuery() may refuse, FormClose(action)
// chooses hide / free / none. Matching std::function members (OnShow, OnCloseQuery,
// OnClose) serve forms built without subclassing.
//
// Program-wide hooks (the application core installs them at start-up): FormHooks::addOnShow
// and addOnClose run for every form after its own handlers, e.g. the analytics page view.
//
// Screen: the registry of live forms (Screen::Forms, FindForm by name or class, ActiveForm)
// and of named global instances (Screen::SetGlobal/Global, cleared when the form dies).
// A unit-level form reference can also simply be a QPointer<TFrmX>.
//
// Tag: every QObject may carry the integer property "Tag"; Tag()/setTag() read and write it.

#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <stdexcept>
#include <vector>

class QMdiArea;
class QAbstractButton;

namespace zalp {
class FocusController;
}

namespace zalp {

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrTryAgain = 10,
    mrContinue = 11,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

int Tag(const QObject* o);
void setTag(QObject* o, int tag);

class TForm;

class FormHooks {
public:
    using Hook = std::function<void(TForm&)>;
    // Returns an id for remove().
    static int addOnShow(Hook h);
    static int addOnClose(Hook h);
    static void remove(int id);
    static void runShow(TForm& f);
    static void runClose(TForm& f);
};

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr, const QString& name = {});
    ~TForm() override;

    // Shows the form modally and returns its modal result (mrCancel when closed by the
    // window's close box without a result).
    int ShowModal();
    void Show();
    void Close();
    bool IsModal() const { return modal_; }
    int ModalResult() const { return modalResult_; }
    // Setting a result other than mrNone on a modal form closes it.
    void setModalResult(int r);
    void bindModalResult(QAbstractButton* button, int result);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& c) { setWindowTitle(c); }
    int Tag() const { return zalp::Tag(this); }
    void setTag(int t) { zalp::setTag(this, t); }
    // The form's class as the registry knows it (the C++ class name by default).
    QString FormClassName() const;
    void setFormClassName(const QString& n) { className_ = n; }

    // As a maximised (optional) MDI child of `area`; without border icons the sub-window has
    // only a title bar. Returns the sub-window.
    QMdiSubWindow* ShowAsMdiChild(QMdiArea* area, bool maximised = true,
                                  bool noBorderIcons = false);

    // The control that has (or, before the form is shown, will get) the focus.
    QWidget* ActiveControl() const;
    void setActiveControl(QWidget* w);

    // The form's keyboard and focus behaviour (Enter moves on, Esc, field exits): Focus.h.
    FocusController* Focus();

    template <class T = QWidget> T* FindComponent(const QString& name) const {
        return findChild<T*>(name);
    }
    template <class T = QWidget> T* Component(const QString& name) const {
        if (T* w = findChild<T*>(name))
            return w;
        throw std::out_of_range("component not found: " + name.toStdString());
    }

    std::function<void()> OnShow;
    std::function<bool()> OnCloseQuery;
    std::function<void(TCloseAction&)> OnClose;

protected:
    virtual void FormShow() {}
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose(TCloseAction& action) {}

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

public:
    void done(int r) override;
    void reject() override;

private:
    bool runCloseHandlers(TCloseAction& action);
    bool modal_ = false;
    bool closing_ = false;
    int modalResult_ = mrNone;
    QString className_;
    QPointer<QMdiSubWindow> mdiSub_;
    QPointer<QWidget> activeControl_;
};

class Screen {
public:
    static std::vector<TForm*> Forms();
    static TForm* FindForm(const QString& objectName);
    static TForm* FindFormByClass(const QString& className);
    static TForm* ActiveForm();
    static void SetGlobal(const QString& name, TForm* form);
    static TForm* Global(const QString& name);

private:
    friend class TForm;
    static void add(TForm* f);
    static void removeForm(TForm* f);
};

} // namespace zalp
