#pragma once

#include "platform/Popup.h"

#include <QColor>

class BaseButton;
class SearchInput;
class QHBoxLayout;

// The search bar: a modal pop-up across the top of the application that
// closes with the typed text.
//
// Its controls are made the first time it opens: topBar, a row holding
// searchInput, searchBtn, clearBtn and closeBtn. One frame after opening it
// places itself at the top left of the application at its full width, and
// one frame later the focus goes to searchInput; whenever the pop-up itself
// takes the focus, and after each searchRequest of the input, the focus
// returns to searchInput one frame later, so the soft keyboard stays up.
//
// searchBtn and the return key close it one frame later with commit and the
// input's text; clearBtn empties the input and keeps it open; closeBtn, a
// press outside and the back key close it at once without commit. The text
// stays between openings. searchRequest() passes on the input's requests.
// When topBar is put on screen its top padding becomes Main's iosPaddingTop
// when that is set.
class SearchCallout : public platform::Popup
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(qreal backgroundAlpha READ backgroundAlpha WRITE setBackgroundAlpha)

public:
    static constexpr const char* className = "co.velmarik.components.callouts::SearchCallout";

    explicit SearchCallout(QWidget* parent = nullptr);
    ~SearchCallout() override;

    // Null until the first opening.
    QWidget* topBar() const { return m_topBar; }
    SearchInput* searchInput() const { return m_searchInput; }
    BaseButton* searchBtn() const { return m_searchBtn; }
    BaseButton* clearBtn() const { return m_clearBtn; }
    BaseButton* closeBtn() const { return m_closeBtn; }

    // The input's text ("" before the first opening).
    QString text() const;

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    qreal backgroundAlpha() const { return m_backgroundAlpha; }
    void setBackgroundAlpha(qreal alpha);

Q_SIGNALS:
    void searchRequest();

protected:
    void placeInLayer() override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void createControls();
    void focusInputLater();
    void commitLater();

    QWidget* m_topBar = nullptr;
    QHBoxLayout* m_topBarLayout = nullptr;
    SearchInput* m_searchInput = nullptr;
    BaseButton* m_searchBtn = nullptr;
    BaseButton* m_clearBtn = nullptr;
    BaseButton* m_closeBtn = nullptr;
    QColor m_backgroundColor;
    qreal m_backgroundAlpha = 1.0;
    bool m_atTop = false;
    int m_barPadding;
};
