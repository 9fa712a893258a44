#include "decode_command.h"

#include "charset_buttons.h"
#include "convert.h"
#include "resource_ids.h"
#include "shell_services.h"
#include "window_state.h"
#include "work_area_message.h"
#include "work_buffer.h"

namespace {

// Shows the readings in the lower box: one replaces its text; several are
// appended piece by piece at the caret, which each insertion moves behind it.
// The box's typing limit holds for insertions too, and would cut the readings
// short, so it is lifted while a piece goes in.
class PlainBoxDisplay final : public ReadingDisplay {
public:
    explicit PlainBoxDisplay(HWND box) : box_(box) {}

    bool Replace(const char* text, size_t) override {
        SetWindowTextA(box_, text);
        return true;
    }
    bool Append(const char* text, size_t) override {
        const LRESULT typingLimit = SendMessageA(box_, EM_GETLIMITTEXT, 0, 0);
        SendMessageA(box_, EM_SETLIMITTEXT, 0, 0);  // no limit
        SendMessageA(box_, EM_SETSEL, static_cast<WPARAM>(-1), 0);
        SendMessageA(box_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
        SendMessageA(box_, EM_SETLIMITTEXT, static_cast<WPARAM>(typingLimit), 0);
        return true;
    }

private:
    HWND box_;
};

// The readings as the box shows them, each line ended by "\r\n"; the radio
// buttons of the candidates that a detection chose are highlighted.
class PlainBoxReadings final : public ReadingComposer {
public:
    PlainBoxReadings(HWND dialog, PlainBoxDisplay& display)
        : ReadingComposer(display, "\r\n"), dialog_(dialog) {}

    CandidateMask Chosen(const CandidateChoice& choice) override {
        if (choice.detected) {
            for (int i = 0; i < kCharsetCount; ++i) {
                CharsetIndex charset = static_cast<CharsetIndex>(i);
                if (choice.candidates & CandidateOf(charset))
                    CandidateHighlight[i] = GetDlgItem(dialog_, CharsetRadioId(charset));
            }
        }
        return ReadingComposer::Chosen(choice);
    }

private:
    HWND dialog_;
};

}  // namespace

void DecodeCommand(HWND dialog) {
    HWND plainBox = GetDlgItem(dialog, IDC_PLAIN_BOX);
    SetWindowTextA(plainBox, "");
    const int length = GetWindowTextLengthA(GetDlgItem(dialog, IDC_ENCODED_BOX));
    DecodeLayout layout;
    if (!PlanDecode(length, &layout))
        return;
    {
        WorkBuffer work(layout.size);
        if (!work.data()) {
            ShowMessage(dialog, kWorkAreaFailedKind, kWorkAreaFailedText);
            return;
        }
        char* encoded = work.data() + layout.textOffset;
        GetDlgItemTextA(dialog, IDC_ENCODED_BOX, encoded, static_cast<int>(layout.textRoom));

        for (HWND& button : CandidateHighlight)
            button = nullptr;
        const bool autoDetect = IsDlgButtonChecked(dialog, IDC_AUTO_CHECK) == BST_CHECKED;
        PlainBoxDisplay display(plainBox);
        PlainBoxReadings readings(dialog, display);
        DecodeInBlock(work.data(), layout, autoDetect, SelectedCharset(dialog), readings);
    }
    InvalidateRect(dialog, nullptr, TRUE);
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}
