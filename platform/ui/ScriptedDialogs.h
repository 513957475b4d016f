#pragma once
// A dialog service for tests: answers every dialog from a script and records what was shown.
//
//   ScriptedDialogs dlg;                         // installed until it goes out of scope
//   dlg.answer(mrYes);                           // next dialog answers Yes
//   dlg.answerWhen("excluir", mrNo);             // any dialog whose text contains "excluir"
//   ... code under test ...
//   EXPECT_EQ(dlg.texts(), QStringList{"Deseja realmente excluir o registro 01 ?"});
//   EXPECT_EQ(dlg.last().type, mtConfirmation);
//
// With the script used up a dialog is answered with its default button and counted in
// unanswered(). `onShow` runs for every dialog before the answer is chosen (e.g. to check
// the state of the form that asked).

#include "platform/ui/Dialogs.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace zalp {

class ScriptedDialogs : public DialogService {
public:
    struct Shown {
        DialogRequest request;
        DialogAnswer answer;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    ScriptedDialogs& answer(int result, bool acknowledge = true);
    ScriptedDialogs& answerWhen(const QString& textContains, int result, bool acknowledge = true);
    std::function<void(const DialogRequest&)> onShow;

    DialogAnswer show(const DialogRequest& request) override;

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    const DialogRequest& last() const;
    int unanswered() const { return unanswered_; }
    void clear();

private:
    struct Rule {
        QString contains;
        DialogAnswer answer;
    };
    DialogService* previous_ = nullptr;
    std::deque<DialogAnswer> queue_;
    std::vector<Rule> rules_;
    std::vector<Shown> shown_;
    int unanswered_ = 0;
};

} // namespace zalp
