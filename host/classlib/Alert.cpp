/*
 * Instead of showing a dialog, DGAlert records the alert in the host journal and returns an answer
 * from the host's alert answers, which are given the number of buttons, the title and the text.
 * The small text joins the large one on a new line.
 */
#include "DG/Alert.hpp"

#include "HostRuntime.hpp"

short DGAlert(short alertKind, const GS::UniString& title, const GS::UniString& largeText,
              const GS::UniString& smallText, const GS::UniString& button1, const GS::UniString& button2,
              const GS::UniString& button3)
{
    host::JournalEntry entry;
    entry.kind = host::JournalEntry::Kind::Alert;
    entry.name = "DGAlert";
    entry.alertKind = alertKind;
    entry.title = title.ToUtf8();
    entry.text = largeText.ToUtf8();
    if (!smallText.IsEmpty())
        entry.text += "\n" + smallText.ToUtf8();
    // Empty buttons are skipped, so the count is of the given ones only: button1 and button3
    // given, button2 empty, makes 2.
    for (const GS::UniString* button : {&button1, &button2, &button3})
        if (!button->IsEmpty())
            entry.args.push_back(button->ToUtf8());
    const Int32 buttonCount = static_cast<Int32>(entry.args.size());
    entry.answer = host::TheAlertAnswers().Answer(buttonCount, entry.title, entry.text);
    host::TheJournal().Add(entry);
    return static_cast<short>(entry.answer);
}
