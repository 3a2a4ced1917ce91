#pragma once

#include <map>
#include <string>

// What the robot saw and did in one session, from the screens it played: the balances the head bars
// showed after the last step, the net of the amounts the screens showed credited or charged (results,
// rewards, prices, shop products, gacha draws) and how often it did each thing.
struct Observations {
    // The counters' labels after the last step; -1 while no head bar was up.
    long shownFeathers = -1;
    long shownEggs = -1;
    // Net change of the balances by what the screens showed since the session began.
    long feathersNet = 0;
    long eggsNet = 0;
    // False once the robot took an amount it could not read off a screen (a gacha prize of feathers).
    bool netComplete = true;
    // Things done ("stage entered", "trap sprung", "catch", "gacha turn", "purchase", ...), by name.
    std::map<std::string, int> done;
};
