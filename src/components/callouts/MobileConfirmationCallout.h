#pragma once

#include "components/callouts/MobileCalloutBase.h"

class CancelButton;
class OKButton;
class QLabel;

// The OK/Cancel question. The opener creates one, opens it modally over the
// application, listens for closed() and sets `prompt`. OK closes it with
// commit, Cancel without, each one frame after the press and without data;
// a press outside closes it without commit.
class MobileConfirmationCallout : public MobileCalloutBase
{
    Q_OBJECT
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged)

public:
    static constexpr const char* className = "co.velmarik.components.callouts::MobileConfirmationCallout";

    explicit MobileConfirmationCallout(QWidget* parent = nullptr);
    ~MobileConfirmationCallout() override;

    QString prompt() const { return m_prompt; }
    void setPrompt(const QString& prompt);

    CancelButton* cancelBtn() const { return m_cancelBtn; }
    OKButton* okBtn() const { return m_okBtn; }
    QLabel* promptLabel() const { return m_promptLabel; }

Q_SIGNALS:
    void promptChanged();

private:
    CancelButton* m_cancelBtn;
    OKButton* m_okBtn;
    QLabel* m_promptLabel;
    QString m_prompt;
};
