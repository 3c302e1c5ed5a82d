/*
 * Answers that the hand-off is on, whatever the environment says.
 */
#include "editor/hand_off_switch.h"

bool gridHandOffOn()
{
    return true;
}
