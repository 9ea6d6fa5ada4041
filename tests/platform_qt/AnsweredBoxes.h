#pragma once
// Message boxes of the Qt backend answered with their first button once they
// run, each logged as its title, its text and its button captions.
#include "platform/qt/QtWindowSystem.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>

#include <vector>

namespace testing_support
{

inline void AnswerMessageBoxes(TQtWindowSystem& windows, std::vector<QStringList>& log)
{
    windows.OnModal = [&log](QWidget& dialog)
    {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (box == nullptr)
            return;
        QMetaObject::invokeMethod(
            box,
            [&log, box]
            {
                QStringList record{box->windowTitle(), box->text()};
                for (QAbstractButton* button : box->buttons())
                    record.push_back(button->text());
                log.push_back(record);
                box->buttons().front()->click();
            },
            Qt::QueuedConnection);
    };
}

} // namespace testing_support
