/*
 * Keeps the commands under way as a chain linked through m_outer, innermost in g_running, whose
 * flags the static functions read and set; destroying a scope that began a command puts the outer
 * one back.
 */
#include "app/CommandScope.h"

#include <QCoreApplication>
#include <QThread>

namespace quorvel {

namespace {

CommandScope* g_running = nullptr; // the innermost command begun

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

} // namespace

CommandScope::CommandScope(Kind kind)
{
    // Only the window thread's steps are commands of the user's.
    if (const QCoreApplication* app = QCoreApplication::instance(); app && app->thread() != QThread::currentThread())
        return;
    const int level = loopLevel();
    // With a command begun at loop level 1, a scope at level 1 joins it, leaving m_begun false,
    // and one at level 2 begins its own.
    if (kind == JoinOrBegin && g_running && level <= g_running->m_loopLevel)
        return;
    m_outer = g_running;
    m_begun = true;
    m_loopLevel = level;
    g_running = this;
}

CommandScope::~CommandScope()
{
    if (m_begun)
        g_running = m_outer;
}

bool CommandScope::waitGivenUp()
{
    return g_running && g_running->m_givenUp;
}

void CommandScope::giveUpWaits()
{
    if (g_running)
        g_running->m_givenUp = true;
}

bool CommandScope::firstToTellBusy()
{
    if (!g_running)
        return true;
    if (g_running->m_told)
        return false;
    g_running->m_told = true;
    return true;
}

} // namespace quorvel
