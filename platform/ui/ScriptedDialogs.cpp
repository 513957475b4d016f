/*
 * Stands in for the installed dialog service during its lifetime and answers from memory instead
 * of opening windows. Each request goes through show(), which tries the text rules, then the
 * queue, then a default button, and stores the request with the answer given.
 */
#include "platform/ui/ScriptedDialogs.h"

#include <stdexcept>

namespace zalp {

ScriptedDialogs::ScriptedDialogs() {
    previous_ = InstallDialogService(this);
}
// Nested instances must end in reverse order of creation, so that each puts back a service that
// still exists.
ScriptedDialogs::~ScriptedDialogs() {
    InstallDialogService(previous_);
}

ScriptedDialogs& ScriptedDialogs::answer(int result, bool acknowledge) {
    queue_.push_back({result, acknowledge});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerWhen(const QString& textContains, int result,
                                             bool acknowledge) {
    rules_.push_back({textContains, {result, acknowledge}});
    return *this;
}

DialogAnswer ScriptedDialogs::show(const DialogRequest& request) {
    if (onShow)
        onShow(request);
    DialogAnswer a;
    bool found = false;
    // Rules go before the queue and are not used up; the first one added that matches wins.
    for (const Rule& r : rules_) {
        if (request.text.contains(r.contains, Qt::CaseInsensitive)) {
            a = r.answer;
            found = true;
            break;
        }
    }
    if (!found && !queue_.empty()) {
        a = queue_.front();
        queue_.pop_front();
        found = true;
    }
    if (!found) {
        ++unanswered_;
        TMsgDlgBtn def = request.defaultButton;
        // With OK and Cancel offered and no default, OK is chosen, as the first offered button in
        // this list.
        if (def == mbNone || !(request.buttons & def)) {
            def = mbOK;
            for (TMsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore})
                if (request.buttons & b) {
                    def = b;
                    break;
                }
        }
        a = {ButtonResult(def), false};
    }
    shown_.push_back({request, a});
    return a;
}

QStringList ScriptedDialogs::texts() const {
    QStringList t;
    for (const auto& s : shown_)
        t << s.request.text;
    return t;
}

// The reference points into shown_, so the next show() or clear() can invalidate it.
const DialogRequest& ScriptedDialogs::last() const {
    if (shown_.empty())
        throw std::logic_error("no dialog was shown");
    return shown_.back().request;
}

void ScriptedDialogs::clear() {
    queue_.clear();
    rules_.clear();
    shown_.clear();
    unanswered_ = 0;
}

} // namespace zalp
