<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AlertList</name>
    <message>
        <source>One of my countries attacked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resistance in one of my countries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One of my countries conquered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One of my countries liberated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revolution in one of my countries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuclear strike on one of my countries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My attack won</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My attack lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A group eliminated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End of the game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alerts: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BuyWindow</name>
    <message>
        <source>Costs %1; BUY needs a treasury above that; it holds %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Treasury: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CountryStatus</name>
    <message>
        <source>Infantry %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tank %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marine %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Airforce %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCA %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missile %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuke %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no politic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2), %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Army: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No enemy troops</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enemy troops: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At war</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At peace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, occupied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, occupied (of %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no troops</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Troops from %1 never arrive (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attack from %1 never arrives (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Troops from %1 arrive %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attack from %1 arrives %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  |  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, arrives %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopGame</name>
    <message>
        <source>Autosave failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game could not save itself for the new year:
%1

Play goes on; save the game yourself to keep it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playing with: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nobody plays this game yet: choose a side.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditorView</name>
    <message>
        <source>%1: only %2..%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no negative figures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: at most %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: not a finite number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: stored as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stored otherwise: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FindCountry</name>
    <message>
        <source>Find a country...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>Troops sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attacks blocked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resistance attacks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reinforcements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attacks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retreats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surrenders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attackers too weak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liberations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conquests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revolutions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End of the game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups eliminated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ideologies destroyed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuclear strikes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attacks repelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All kinds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search the log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit the World</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual Size (1:1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Country...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Minimap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MapView</name>
    <message>
        <source>Map display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The display rasters do not fit the map; it is drawn from the game&apos;s raster.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game paused</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Minimap</name>
    <message>
        <source>The whole world: click or drag to move the map there</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatisticsWindow</name>
    <message>
        <source>Countries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Population</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share of the world&apos;s power (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Infantry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tanks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Airforce</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nukes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Money ($)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GNP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mean technology</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conquests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revolutions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 billion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kestrova::AlertList</name>
    <message>
        <source>%1 attacked by %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resistance fighting in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lost to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 liberated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revolution in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nuclear strike on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attack on %1 failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 eliminated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game is over: %1 converted the world</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game is over: %1 won</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game is over</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kestrova::ChooseView</name>
    <message>
        <source>Select a group first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Game...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not known</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New number</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kestrova::ChooseWindow</name>
    <message>
        <source>A game number is a whole number from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kestrova::FlagView</name>
    <message>
        <source>Start as leader of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kestrova::GroupDetails</name>
    <message>
        <source>Select a flag to see its group.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Politic: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countries: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Population: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share of the world&apos;s power: %1 %</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kestrova::InfoView</name>
    <message>
        <source>%1: %2 %</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kestrova::MainWindow</name>
    <message>
        <source>Show Tooltips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistics...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>War Summary...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown commit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrova

Version %1 (%2)

A world war on one map: %3 countries, %4 groups, one player.
Written by the Kestrova developers. Map data: Natural Earth and NOAA ETOPO5.

Kestrova is free software: you can share and change it under the GNU General Public License, version 3 or (at your option) any later version. It comes with no warranty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kestrova::Refusal</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kestrova::StatisticsWindow</name>
    <message>
        <source>Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Figure:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point at a line to read its values.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No figures yet: the game records them at the end of every month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 %3: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No month recorded yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The groups at the end of %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kestrova::SummaryWindow</name>
    <message>
        <source>War Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The war is over, and nobody holds the world.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 won the war.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The war began on %1 and ended on %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It lasted %1, %2 and %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game&apos;s number is not known.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This was game number %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nobody led a group in this war.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What mattered most to %1:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
