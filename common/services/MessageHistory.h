#pragma once
// Where a bulk run collects its messages to show them at the end. The
// window layer's history adapts to it; headless callers and tests use the
// list below. A history keeps one copy of a text.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace quxor {

class MessageHistory
{
public:
    virtual ~MessageHistory() = default;
    virtual void add(const QString &text) = 0;
};

class MessageHistoryList : public MessageHistory
{
public:
    void add(const QString &text) override
    {
        if (!texts.contains(text))
            texts.append(text);
    }
    QStringList texts;
};

}  // namespace quxor
