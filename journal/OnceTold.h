#pragma once

#include <QString>

namespace dravo {

// The kind of problem last told, so that one that persists through every retry is told
// once, and told again only once it has cleared.
class OnceTold
{
public:
    bool isNews(const QString &kind)
    {
        if (kind == m_lastTold)
            return false;
        m_lastTold = kind;
        return true;
    }
    void cleared() { m_lastTold.clear(); }

private:
    QString m_lastTold;
};

} // namespace dravo
