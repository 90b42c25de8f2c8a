/*
 * Supplies the current dialogs, desktop shell and clock through accessors that look them up in one
 * shared table of pointers. The Qt versions fill the table on first use, and a ScopedServices
 * object exchanges its entries while it lives. Texts arrive as Windows-1251 and become QString
 * just before Qt gets them. Apart from the table, an event filter on the application calls a sound
 * player's prepare() at the first user input.
 */
#include "platform/Services.h"

#include "platform/BlockingWait.h"
#include "platform/Cp1251.h"
#include "platform/WindowTitle.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace platform {
namespace {

class QtDialogs final : public IDialogs {
public:
    void messageBox(const std::string& text, const std::string& caption, MsgIcon icon) override
    {
        QMessageBox box(toQtIcon(icon), QString(), FromCp1251(text), QMessageBox::Ok, QApplication::activeWindow());
        SetWindowCaption(box, FromCp1251(caption));
        box.exec();
    }

    bool inputBox(const std::string& caption, const std::string& prompt, std::string& value,
                  int maxLength) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        SetWindowCaption(dialog, FromCp1251(caption));
        dialog.setLabelText(FromCp1251(prompt));
        // The limit before the text: a limit set later sets the text again,
        // and a screen reader is told it twice. The text mode makes the line.
        dialog.setInputMode(QInputDialog::TextInput);
        // The edit line is Qt's own child widget, reached by search; if none is found the box
        // still works, without the length limit and the selection.
        QLineEdit* edit = dialog.findChild<QLineEdit*>();
        if (edit)
            edit->setMaxLength(maxLength);
        // A starting text longer than maxLength is cut to that length by the line edit.
        dialog.setTextValue(FromCp1251(value));
        if (edit)
            edit->selectAll();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        value = ToCp1251(dialog.textValue());
        return true;
    }

    int showModal(QDialog& window) override { return window.exec(); }

    bool question(const std::string& text, const std::string& caption) override
    {
        QMessageBox box(QMessageBox::Question, QString(), FromCp1251(text), QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        SetWindowCaption(box, FromCp1251(caption));
        // Only the label changes: exec() still returns QMessageBox::Yes, which the last line
        // compares with.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    std::optional<std::string> openFile(const std::string& caption, const std::string& filter) override
    {
        QFileDialog dialog(QApplication::activeWindow(), FromCp1251(caption), QDir::homePath(), FromCp1251(filter));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
    }

private:
    static QMessageBox::Icon toQtIcon(MsgIcon icon)
    {
        switch (icon) {
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Warning: return QMessageBox::Warning;
        case MsgIcon::Error: return QMessageBox::Critical;
        case MsgIcon::None: break;
        }
        return QMessageBox::NoIcon;
    }
};

class DesktopShell final : public IShell {
public:
    void open(const std::string& target) override
    {
        const QString text = FromCp1251(target);
        // A target without a scheme, such as "notes.txt", is taken as a local path;
        // "mailto:someone" has one and is passed on as parsed.
        QUrl url(text);
        if (url.scheme().isEmpty())
            url = QUrl::fromLocalFile(text);
        QDesktopServices::openUrl(url);
    }
};

class SystemClock final : public IClock {
public:
    QDate today() override { return QDate::currentDate(); }
    void pause(int milliseconds) override { BlockingWait(milliseconds); }
};

// What the accessors give. The program's own are stateless (no thread, no
// module): static objects that the exit handlers may safely destroy.
struct Installed {
    // Not owned: a replacement must live as long as it is installed here.
    IDialogs* dialogs;
    IShell* shell;
    IClock* clock;
};

Installed& installed()
{
    static QtDialogs dialogs;
    static DesktopShell shell;
    static SystemClock clock;
    static Installed current{&dialogs, &shell, &clock};
    return current;
}

// A filter on the application object sees events before the objects they are meant for. QObject's
// destructor takes the filter off, so destroying the watch early is enough to cancel it.
class FirstInputWatch final : public QObject {
public:
    FirstInputWatch(QObject& app, ISoundPlayer& player) : FPlayer(player) { app.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:  // a menu shortcut (F2) never arrives as a key press
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            // Set before prepare() runs, so that no later event can call it a second time.
            if (!FSeen) {
                FSeen = true;
                QCoreApplication::instance()->removeEventFilter(this);
                FPlayer.prepare();
            }
            break;
        default:
            break;
        }
        // The base class returns false, so the input still reaches its target.
        return QObject::eventFilter(watched, event);
    }

private:
    ISoundPlayer& FPlayer;
    bool FSeen = false;
};

}  // namespace

std::unique_ptr<QObject> PrepareSoundOnFirstInput(ISoundPlayer& player)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    return std::make_unique<FirstInputWatch>(*app, player);
}

// Looked up anew at each call: a reference kept from before a ScopedServices still leads to the
// object it replaced.
IDialogs& Dialogs() { return *installed().dialogs; }
IShell& Shell() { return *installed().shell; }
IClock& Clock() { return *installed().clock; }

// All three pointers are saved before the body changes any, including those a null argument leaves
// alone.
ScopedServices::ScopedServices(IDialogs* dialogs, IShell* shell, IClock* clock)
    : FDialogs(installed().dialogs), FShell(installed().shell), FClock(installed().clock)
{
    Installed& now = installed();
    if (dialogs) now.dialogs = dialogs;
    if (shell) now.shell = shell;
    if (clock) now.clock = clock;
}

ScopedServices::~ScopedServices()
{
    // Puts back all three, so nested scopes must end in reverse order: if the outer went first,
    // the inner would reinstall the outer's replacements afterwards.
    installed() = Installed{FDialogs, FShell, FClock};
}

}  // namespace platform
