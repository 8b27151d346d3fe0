/*
 * Records beeps and message boxes in one list, so that a test can check their order relative to
 * each other, and answers the boxes at once. Show takes the scripted answers first in, first out,
 * and ExpectWarning examines the end of the list.
 */
#include "tests/support/ScriptedMessageService.h"

#include <QTest>

void ScriptedMessageService::Beep(BeepSound sound) {
    Event event;
    event.isBeep = true;
    event.sound = sound;
    events_.push_back(event);
}

MsgAnswer ScriptedMessageService::Show(const MessageRequest& request) {
    MsgAnswer answer = request.defaultAnswer;
    // With one scripted answer and two boxes, the first box gets the scripted answer and the
    // second its own default.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    Event event;
    event.request = request;
    event.answer = answer;
    events_.push_back(event);
    return answer;
}

std::vector<MessageRequest> ScriptedMessageService::Boxes() const {
    std::vector<MessageRequest> boxes;
    for (const Event& e : events_) {
        if (!e.isBeep) {
            boxes.push_back(e.request);
        }
    }
    return boxes;
}

void ExpectWarning(const ScriptedMessageService& messages, const QWidget* owner,
                   const QString& text, const QString& caption) {
    const auto& events = messages.Events();
    // A failed check returns from this function, so size() - 2 below is not reached with fewer
    // than two events, where the unsigned value would wrap.
    QVERIFY(events.size() >= 2);
    const auto& beep = events[events.size() - 2];
    const auto& box = events.back();
    QVERIFY(beep.isBeep);
    QCOMPARE(beep.sound, BeepSound::Exclamation);
    QVERIFY(!box.isBeep);
    QCOMPARE(box.request.text, text);
    QCOMPARE(box.request.caption, caption);
    QCOMPARE(box.request.icon, MsgIcon::Exclamation);
    QCOMPARE(box.request.buttons, MsgButtons::Ok);
    QCOMPARE(box.request.owner, owner);
}
