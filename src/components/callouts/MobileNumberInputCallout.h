#pragma once

#include "components/NumberFormatter.h"
#include "components/callouts/MobileCalloutBase.h"

class CancelButton;
class OKButton;
class QLabel;
class QLineEdit;

// The editor of the number widget: the prompt, the hint, a one-line input
// and OK/Cancel. OK or the input's enter key commits a text that reads as a
// number in the user's locale: the pop-up closes with commit and the number
// (a double) as close data; an empty text commits 0. A text that is not a
// number there is refused: the pop-up stays open and says so in
// `errorLabel`, and nothing is committed. Cancel and a press outside close
// it without commit. One frame after it opens it focuses its input and
// selects all of its text.
class MobileNumberInputCallout : public MobileCalloutBase
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.callouts::MobileNumberInputCallout";

    explicit MobileNumberInputCallout(QWidget* parent = nullptr);
    ~MobileNumberInputCallout() override;

    CancelButton* cancelBtn() const { return m_cancelBtn; }
    QLabel* hintLabel() const { return m_hintLabel; }
    OKButton* okBtn() const { return m_okBtn; }
    QLabel* promptLabel() const { return m_promptLabel; }
    QLineEdit* textInput() const { return m_textInput; }
    QLabel* errorLabel() const { return m_errorLabel; }

    void setPrompt(const QString& prompt);
    void setHint(const QString& hint);
    QString text() const;
    void setText(const QString& text);
    // Text the user typed before the editor opened: it replaces the input's
    // text, and the input takes the focus with the cursor after it rather
    // than all selected.
    void typeAhead(const QString& text);

    // The formatter that reads the text (the user's locale by default).
    NumberFormatter& formatter() { return m_formatter; }

    // Commits the input's number, or refuses a text that is not one.
    // Returns whether the pop-up closed.
    bool commit();

private:
    void focusInput();

    CancelButton* m_cancelBtn;
    QLabel* m_hintLabel;
    OKButton* m_okBtn;
    QLabel* m_promptLabel;
    QLineEdit* m_textInput;
    QLabel* m_errorLabel;
    NumberFormatter m_formatter;
    bool m_typedAhead = false;
};
