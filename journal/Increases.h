#pragma once

#include <QtGlobal>

#include <algorithm>
#include <optional>

// What a figure of the counter has counted: the sum of its increases. A drop is the counter
// started again: it counted from zero to the new number since, which is added, and counting
// goes on from there; the copies before the drop stay counted. Cheap enough for every
// counter message.
class Increases
{
public:
    explicit Increases(std::optional<qint64> start = std::nullopt) : m_last(start) {}

    // The value the figure dropped from, when `value` is lower than the last one.
    std::optional<qint64> moveTo(qint64 value)
    {
        std::optional<qint64> droppedFrom;
        if (m_last && value > *m_last) {
            m_total += value - *m_last;
        } else if (m_last && value < *m_last) {
            droppedFrom = m_last;
            m_total += std::max<qint64>(value, 0);
        }
        m_last = value;
        return droppedFrom;
    }
    // A figure whose text is no number is skipped: the next number is compared with the last.
    std::optional<qint64> moveTo(std::optional<qint64> value) { return value ? moveTo(*value) : std::nullopt; }

    qint64 total() const { return m_total; }

private:
    std::optional<qint64> m_last;
    qint64 m_total = 0;
};
