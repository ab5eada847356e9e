#include "ui/placementrule.h"

bool PlacementRule::shouldPlace(const PlacementBasis &basis)
{
    if (m_basis == basis)
        return false;
    m_basis = basis;
    m_settled = false;
    return true;
}

bool PlacementRule::shouldCorrect(QPoint wanted, QPoint granted)
{
    if (m_settled)
        return false;
    // Either the place was granted, or this is the one answer to where the window manager put
    // the window instead: from here on its word is final until the basis changes.
    m_settled = true;
    return granted != wanted;
}
