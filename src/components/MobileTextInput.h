#pragma once

#include "components/MobileInputBase.h"

#include <QPointer>

class MobileTextInputCallout;

// The text field widget: char fields, and every field type without a
// widget of its own. Shows `text` in its value label and edits it in a
// MobileTextInputCallout opened one frame after a tap anywhere on the
// widget (nothing opens while isReadonly). Fields of type "text" edit in the
// editor's multi-line mode and keep their line breaks.
//
// After a fill, `data` holds the server's value (a text, or false; "" when
// a false replaced an earlier non-empty text); after an edit, the typed
// text. In password mode the value label never shows the text: it shows
// `passwordPrompt` while the text is empty and "Password is set, tap to
// change" otherwise.
class MobileTextInput : public MobileInputBase
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool displayAsPassword READ displayAsPassword WRITE setDisplayAsPassword)
    Q_PROPERTY(QString passwordPrompt READ passwordPrompt WRITE setPasswordPrompt)
    Q_PROPERTY(QString softKeyboardType READ softKeyboardType WRITE setSoftKeyboardType)

public:
    static constexpr const char* className = "co.velmarik.components::MobileTextInput";
    static inline const QString passwordSetText = QStringLiteral("Password is set, tap to change");

    explicit MobileTextInput(QWidget* parent = nullptr);
    ~MobileTextInput() override;

    void setData(const QJsonValue& value) override;

    QString text() const { return m_text; }
    void setText(const QString& text);

    bool displayAsPassword() const { return m_displayAsPassword; }
    void setDisplayAsPassword(bool password);

    QString passwordPrompt() const { return m_passwordPrompt; }
    void setPasswordPrompt(const QString& prompt) { m_passwordPrompt = prompt; }

    QString softKeyboardType() const { return m_softKeyboardType; }
    void setSoftKeyboardType(const QString& type) { m_softKeyboardType = type; }

    // Whether the editor is multi-line (the descriptor's type is "text").
    bool isMultiline() const;

    // The editor last opened; null before the first edit.
    MobileTextInputCallout* callout() const;

public Q_SLOTS:
    // A tap: opens the editor on the next frame.
    void click();

    // The text as the field takes it.
    QJsonValue serverValue() const override;

Q_SIGNALS:
    void textChanged();
    // The widget was tapped (its editor opens on the next frame).
    void clicked();

protected:
    void tapped() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openEditor();
    void editorClosed(bool commit, const QVariant& data);
    void showText();

    QString m_text;
    bool m_displayAsPassword = false;
    QString m_passwordPrompt = QStringLiteral("Password is not set.");
    QString m_softKeyboardType = QStringLiteral("default");
    QPointer<MobileTextInputCallout> m_callout;
};
