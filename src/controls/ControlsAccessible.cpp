#include "controls/ControlsAccessible.h"

#include "controls/GradBtn.h"
#include "controls/RxGIFAnimator.h"
#include "controls/Zt_Title.h"
#include "platform/Cp1251.h"

#include <QAccessibleWidget>
#include <QKeySequence>
#include <QStringList>

namespace controls {
namespace {

class GradBtnAccessible final : public QAccessibleWidget {
public:
    explicit GradBtnAccessible(TGradBtn* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return platform::FromCp1251(StripAccelerators(button()->Caption())).trimmed();
        if (t == QAccessible::Accelerator)
            return QKeySequence::mnemonic(platform::FromCp1251(button()->Caption())).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = !button()->IsUp();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (widget()->isEnabled())
            button()->Click();
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        const QString accelerator = text(QAccessible::Accelerator);
        if (name == pressAction() && !accelerator.isEmpty())
            return {accelerator};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    TGradBtn* button() const { return static_cast<TGradBtn*>(widget()); }
};

class GifAccessible final : public QAccessibleWidget {
public:
    explicit GifAccessible(TRxGIFAnimator* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (clickable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction() && clickable())
            emit picture()->Click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    TRxGIFAnimator* picture() const { return static_cast<TRxGIFAnimator*>(widget()); }
    bool clickable() const
    {
        return widget()->isEnabled() && picture()->Clickable();
    }
};

class TitleAccessible final : public QAccessibleWidget {
public:
    explicit TitleAccessible(TZtTitle* title) : QAccessibleWidget(title, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            QStringList lines;
            for (const std::string& line : static_cast<TZtTitle*>(widget())->Titles())
                lines << platform::FromCp1251(line);
            return lines.join(QLatin1Char('\n')).trimmed();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Only the exact classes: a subclass with an interface of its own is asked
    // for by its own name first.
    if (className == QLatin1String(TGradBtn::staticMetaObject.className()))
        return new GradBtnAccessible(static_cast<TGradBtn*>(object));
    if (className == QLatin1String(TRxGIFAnimator::staticMetaObject.className()))
        return new GifAccessible(static_cast<TRxGIFAnimator*>(object));
    if (className == QLatin1String(TZtTitle::staticMetaObject.className()))
        return new TitleAccessible(static_cast<TZtTitle*>(object));
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace controls
