#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

// Text that a screen reader is told about when it changes, not only when asked.
namespace controls {

// A label whose text follows the game (the masked word, the status line). The
// reader learns each change once, as the whole old text taken out and the whole
// new text put in, so it speaks the new text entire ("*О*", not "О"). Blanks at
// the ends are shown but not spoken; a text that differs from the last only in
// them, or not at all, tells nothing.
//
// It reads as a notification, and each new text, while the label is on the
// screen, is one shown anew: Orca (43) speaks no text change of a label that
// lacks the focus, but it speaks a notification as it appears (one inside the
// status bar without the word "notification"). Becoming visible shows it too.
class SpokenLabel : public QLabel {
    Q_OBJECT
public:
    explicit SpokenLabel(QWidget* parent = nullptr);

    void SetText(const QString& text);
    // What the reader is given: the text without its outer blanks.
    QString SpokenText() const { return text().trimmed(); }
};

// Gives the widget that accessible description; Qt tells a reader even when
// the text is the one it had, this tells it only of a change.
void SetDescription(QWidget* widget, const QString& description);

// A window that shows one message and is read as an alert named by it.
class AlertWindow : public QWidget {
    Q_OBJECT
public:
    explicit AlertWindow(const QString& message, QWidget* parent = nullptr);

    const QString& Message() const { return FMessage; }
    // Tells the reader the message; call once the window is on the screen.
    void Announce();

private:
    QString FMessage;
};

}  // namespace controls
