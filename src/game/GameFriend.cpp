// A word for a friend: the menu command that asks one player for the word and
// the hint the other plays.
#include "game/Game.h"

#include "game/FriendWordBox.h"

// Like the other game commands it asks nothing of the game in play: OK throws
// it away for the friend's game, Cancel leaves it, the category and its
// counters as they were.
void TForm1::FriendWordClick()
{
    FriendWordBox box(this);
    if (FServices.dialogs.showModal(box) != QDialog::Accepted || !box.Word())
        return;
    FEngine.NewFriendGame(*box.Word());
}
