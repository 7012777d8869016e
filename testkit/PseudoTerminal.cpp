#include "testkit/PseudoTerminal.h"

namespace dravo {

// What both kinds of pseudo-terminal share: the path the program opens, the hang-up at the
// end, and a slow device's pace.

PseudoTerminal::~PseudoTerminal()
{
    hangUp();
}

QString PseudoTerminal::slavePath() const
{
    return m_slavePath;
}

bool PseudoTerminal::writePaced(const QByteArray &bytes, int chunkSize, std::chrono::milliseconds interval)
{
    if (isHungUp() || chunkSize <= 0)
        return false;
    m_paced.append(bytes);
    m_chunkSize = chunkSize;
    m_paceTimer.start(interval);
    sendNextPacedChunk();
    return !isHungUp();
}

void PseudoTerminal::sendNextPacedChunk()
{
    if (m_paced.isEmpty()) {
        m_paceTimer.stop();
        return;
    }
    const QByteArray chunk = m_paced.left(m_chunkSize);
    m_paced.remove(0, chunk.size());
    write(chunk);
    if (m_paced.isEmpty())
        m_paceTimer.stop();
}

} // namespace dravo
