<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AlertList</name>
    <message>
        <source>One of my countries attacked</source>
        <translation>Eines meiner Länder angegriffen</translation>
    </message>
    <message>
        <source>Resistance in one of my countries</source>
        <translation>Widerstand in einem meiner Länder</translation>
    </message>
    <message>
        <source>One of my countries conquered</source>
        <translation>Eines meiner Länder erobert</translation>
    </message>
    <message>
        <source>One of my countries liberated</source>
        <translation>Eines meiner Länder befreit</translation>
    </message>
    <message>
        <source>Revolution in one of my countries</source>
        <translation>Revolution in einem meiner Länder</translation>
    </message>
    <message>
        <source>Nuclear strike on one of my countries</source>
        <translation>Atomschlag auf eines meiner Länder</translation>
    </message>
    <message>
        <source>My attack won</source>
        <translation>Mein Angriff war erfolgreich</translation>
    </message>
    <message>
        <source>My attack lost</source>
        <translation>Mein Angriff ist gescheitert</translation>
    </message>
    <message>
        <source>A group eliminated</source>
        <translation>Eine Gruppe ausgelöscht</translation>
    </message>
    <message>
        <source>End of the game</source>
        <translation>Ende des Spiels</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Dismiss all</source>
        <translation>Alle verwerfen</translation>
    </message>
    <message>
        <source>Alerts: %1</source>
        <translation>Meldungen: %1</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Alerts: %1, following %2</source>
        <translation>Meldungen: %1, folgend %2</translation>
    </message>
</context>
<context>
    <name>BuyWindow</name>
    <message>
        <source>Costs %1; BUY needs a treasury above that; it holds %2</source>
        <translation>Kosten %1; KAUFEN braucht mehr in der Staatskasse; sie enthält %2</translation>
    </message>
    <message>
        <source>Treasury: %1</source>
        <translation>Staatskasse: %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>KAUFEN</translation>
    </message>
    <message>
        <source>x %1 = %2</source>
        <translation>x %1 = %2</translation>
    </message>
    <message>
        <source>Total in mio. $: %1</source>
        <translation>Summe in Mio. $: %1</translation>
    </message>
</context>
<context>
    <name>ColorWindow</name>
    <message>
        <source>normal colour vision</source>
        <translation>normales Farbsehen</translation>
    </message>
    <message>
        <source>protanopes</source>
        <translation>Protanope</translation>
    </message>
    <message>
        <source>deuteranopes</source>
        <translation>Deuteranope</translation>
    </message>
    <message>
        <source>tritanopes</source>
        <translation>Tritanope</translation>
    </message>
    <message>
        <source>Hard to tell from %1 for %2 (%3 apart, %4 wanted)</source>
        <translation>Für %2 schwer von %1 zu unterscheiden (Abstand %3, %4 gewünscht)</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Change active group&apos;s color</source>
        <translation>Farbe der aktiven Gruppe ändern</translation>
    </message>
</context>
<context>
    <name>CountryStatus</name>
    <message>
        <source>Infantry %1</source>
        <translation>Infanterie %1</translation>
    </message>
    <message>
        <source>Tank %1</source>
        <translation>Panzer %1</translation>
    </message>
    <message>
        <source>Marine %1</source>
        <translation>Marine %1</translation>
    </message>
    <message>
        <source>Airforce %1</source>
        <translation>Luftwaffe %1</translation>
    </message>
    <message>
        <source>DCA %1</source>
        <translation>Flak %1</translation>
    </message>
    <message>
        <source>Missile %1</source>
        <translation>Raketen %1</translation>
    </message>
    <message>
        <source>Nuke %1</source>
        <translation>Atomwaffen %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>no group</source>
        <translation>keine Gruppe</translation>
    </message>
    <message>
        <source>no politic</source>
        <translation>keine Politik</translation>
    </message>
    <message>
        <source>%1 (%2), %3</source>
        <translation>%1 (%2), %3</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Army: %1</source>
        <translation>Armee: %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>No enemy troops</source>
        <translation>Keine feindlichen Truppen</translation>
    </message>
    <message>
        <source>Enemy troops: %1</source>
        <translation>Feindliche Truppen: %1</translation>
    </message>
    <message>
        <source>At war</source>
        <translation>Im Krieg</translation>
    </message>
    <message>
        <source>At peace</source>
        <translation>Im Frieden</translation>
    </message>
    <message>
        <source>, occupied</source>
        <translation>, besetzt</translation>
    </message>
    <message>
        <source>, occupied (of %1)</source>
        <translation>, besetzt (gehört %1)</translation>
    </message>
    <message>
        <source>no troops</source>
        <translation>keine Truppen</translation>
    </message>
    <message>
        <source>Troops from %1 never arrive (%2)</source>
        <translation>Truppen aus %1 kommen nie an (%2)</translation>
    </message>
    <message>
        <source>Attack from %1 never arrives (%2)</source>
        <translation>Der Angriff aus %1 kommt nie an (%2)</translation>
    </message>
    <message>
        <source>Troops from %1 arrive %2 (%3)</source>
        <translation>Truppen aus %1 kommen am %2 an (%3)</translation>
    </message>
    <message>
        <source>Attack from %1 arrives %2 (%3)</source>
        <translation>Der Angriff aus %1 kommt am %2 an (%3)</translation>
    </message>
    <message>
        <source>  |  </source>
        <translation>  |  </translation>
    </message>
    <message>
        <source>, arrives %1</source>
        <translation>, Ankunft am %1</translation>
    </message>
</context>
<context>
    <name>Desktop</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>This is a replay.</source>
        <translation>Dies ist eine Wiederholung.</translation>
    </message>
</context>
<context>
    <name>DesktopGame</name>
    <message>
        <source>Autosave failed</source>
        <translation>Automatisches Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <source>The game could not save itself for the new year:
%1

Play goes on; save the game yourself to keep it.</source>
        <translation>Das Spiel konnte sich zum neuen Jahr nicht speichern:
%1

Das Spiel geht weiter; speichern Sie es selbst, um es zu behalten.</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Datum: %1</translation>
    </message>
    <message>
        <source>Playing with: %1</source>
        <translation>Gespielt mit: %1</translation>
    </message>
    <message>
        <source>Nobody plays this game yet: choose a side.</source>
        <translation>Noch spielt niemand diese Partie: Wählen Sie eine Seite.</translation>
    </message>
    <message>
        <source>This game cannot be replayed:</source>
        <translation>Diese Partie kann nicht wiederholt werden:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>This game&apos;s record begins where it was saved (an older Kestrova saved it): there is nothing to replay.</source>
        <translation>Die Aufzeichnung dieser Partie beginnt dort, wo sie gespeichert wurde (ein älteres Kestrova hat sie gespeichert): Es gibt nichts zu wiederholen.</translation>
    </message>
    <message>
        <source>This game was recorded by Kestrova %1; this is %2. Its replay may differ.</source>
        <translation>Diese Partie wurde von Kestrova %1 aufgezeichnet; dies ist %2. Ihre Wiederholung kann abweichen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>%1 - replay</source>
        <translation>%1 - Wiederholung</translation>
    </message>
    <message>
        <source>Close the editor first: a game in the editor cannot be watched.</source>
        <translation>Schließen Sie zuerst den Editor: Eine Partie im Editor kann nicht zugeschaut werden.</translation>
    </message>
    <message>
        <source>This game is over. Start a new game or load one to watch the computer play it.</source>
        <translation>Diese Partie ist vorbei. Beginnen oder laden Sie eine Partie, um dem Computer beim Spielen zuzusehen.</translation>
    </message>
    <message>
        <source>Leave your group to the computer and watch the game go on without you?</source>
        <translation>Ihre Gruppe dem Computer überlassen und zusehen, wie die Partie ohne Sie weitergeht?</translation>
    </message>
    <message>
        <source>Watch</source>
        <translation>Zusehen</translation>
    </message>
    <message>
        <source>This is a network game: leave it first (Game &gt; Leave Network Game).</source>
        <translation>Dies ist ein Netzwerkspiel: Verlassen Sie es zuerst (Spiel &gt; Netzwerkspiel verlassen).</translation>
    </message>
    <message>
        <source>The game cannot be hosted: %1</source>
        <translation>Das Spiel kann nicht bereitgestellt werden: %1</translation>
    </message>
    <message>
        <source>Startup process... please wait.</source>
        <translation>Das Spiel startet... bitte warten.</translation>
    </message>
    <message>
        <source>Crash it!</source>
        <translation>Abbrechen!</translation>
    </message>
    <message>
        <source>The world map cannot be read, so the game cannot start:
%1</source>
        <translation>Die Weltkarte lässt sich nicht lesen, das Spiel kann nicht starten:
%1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Finding bounds on line #%1</source>
        <translation>Grenzen werden gesucht, Zeile %1</translation>
    </message>
    <message>
        <source>The world map cannot be used, so the game cannot start:
%1 %2. It must be the game&apos;s 8-bit grey frontier raster.</source>
        <translation>Die Weltkarte ist unbrauchbar, das Spiel kann nicht starten:
%1 %2. Es muss die Grenzkarte des Spiels in 8-Bit-Graustufen sein.</translation>
    </message>
    <message>
        <source>Warping countries&apos; data from 1970 to 2066...</source>
        <translation>Die Länder werden von 1970 auf 2066 vorgerückt...</translation>
    </message>
    <message>
        <source>Hey you! Not so fast! Don&apos;t you even wish to Save Game before quitting?</source>
        <translation>He, nicht so schnell! Willst du das Spiel vor dem Beenden nicht wenigstens speichern?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Alors?</source>
        <translation>Und jetzt?</translation>
    </message>
    <message>
        <source>Erreur d&apos;enregistrement

%1</source>
        <translation>Fehler beim Speichern

%1</translation>
    </message>
    <message>
        <source>oops...</source>
        <translation>Hoppla...</translation>
    </message>
    <message>
        <source>Erreur de chargement

%1</source>
        <translation>Fehler beim Laden

%1</translation>
    </message>
    <message>
        <source>File name: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>Daube</source>
        <translation>Na gut</translation>
    </message>
</context>
<context>
    <name>DragForecast</name>
    <message>
        <source> · sends nothing</source>
        <translation> · nichts wird gesendet</translation>
    </message>
    <message>
        <source> (%1 of %2)</source>
        <translation> (%1 von %2)</translation>
    </message>
    <message>
        <source>, %1 % would do</source>
        <translation>, %1 % genügen</translation>
    </message>
    <message>
        <source> · taken %1</source>
        <translation> · erobert am %1</translation>
    </message>
    <message>
        <source> · held</source>
        <translation> · hält stand</translation>
    </message>
    <message>
        <source> · sent back</source>
        <translation> · zurückgeschickt</translation>
    </message>
    <message>
        <source> · reinforces</source>
        <translation> · verstärkt</translation>
    </message>
    <message>
        <source> · still fighting at 180 days</source>
        <translation> · nach 180 Tagen noch im Kampf</translation>
    </message>
    <message>
        <source> · still on the way</source>
        <translation> · noch unterwegs</translation>
    </message>
    <message>
        <source> · lost on the way, home falls</source>
        <translation> · unterwegs verloren, das Land fällt</translation>
    </message>
</context>
<context>
    <name>EditGrpWindow</name>
    <message>
        <source>Oompf!</source>
        <translation>Uff!</translation>
    </message>
    <message>
        <source>Load flag...</source>
        <translation>Flagge laden...</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Player 0%1</source>
        <translation>Spieler 0%1</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Name der Gruppe</translation>
    </message>
    <message>
        <source>Add Pol</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Edit Group</source>
        <translation>Gruppe bearbeiten</translation>
    </message>
    <message>
        <source>Choose a flag file (80 x 40)</source>
        <translation>Flaggendatei wählen (80 x 40)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.ppm *.xpm)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.ppm *.xpm)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The path of this flag is too long to be kept (%1 bytes at most):
%2</source>
        <translation>Der Pfad dieser Flagge ist zu lang (höchstens %1 Byte):
%2</translation>
    </message>
    <message>
        <source>For some reason, I could not load bitmap named:
%1</source>
        <translation>Aus irgendeinem Grund ließ sich dieses Bild nicht laden:
%1</translation>
    </message>
    <message>
        <source>oops...</source>
        <translation>Hoppla...</translation>
    </message>
    <message>
        <source>This would exceed maximum number of politics allowed!</source>
        <translation>Das wären mehr Politiken als erlaubt!</translation>
    </message>
    <message>
        <source>You need at least one politic!</source>
        <translation>Mindestens eine Politik muss bleiben!</translation>
    </message>
    <message>
        <source>Confirm deletion of %1</source>
        <translation>%1 wirklich löschen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Go on</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>EditPolWindow</name>
    <message>
        <source>Politic Name</source>
        <translation>Name der Politik</translation>
    </message>
    <message>
        <source>Repression level</source>
        <translation>Grad der Unterdrückung</translation>
    </message>
    <message>
        <source>Propaganda level</source>
        <translation>Grad der Propaganda</translation>
    </message>
    <message>
        <source>Relation</source>
        <translation>Beziehung</translation>
    </message>
    <message>
        <source>Friend</source>
        <translation>Freund</translation>
    </message>
    <message>
        <source>Ennemy</source>
        <translation>Feind</translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation>Neutral</translation>
    </message>
    <message>
        <source>Edit Politic</source>
        <translation>Politik bearbeiten</translation>
    </message>
</context>
<context>
    <name>EditWindow</name>
    <message>
        <source>Oompf!</source>
        <translation>Uff!</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>Neue Gruppe</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Access sea</source>
        <translation>Zugang zum Meer</translation>
    </message>
    <message>
        <source>Access nukes</source>
        <translation>Zugang zu Atomwaffen</translation>
    </message>
    <message>
        <source>Auto generate army</source>
        <translation>Armee automatisch erzeugen</translation>
    </message>
    <message>
        <source>Edit Country Data</source>
        <translation>Land bearbeiten</translation>
    </message>
    <message>
        <source>This would exceed maximum number of groups allowed!</source>
        <translation>Das wären mehr Gruppen als erlaubt!</translation>
    </message>
    <message>
        <source>You need at least one group!</source>
        <translation>Mindestens eine Gruppe muss bleiben!</translation>
    </message>
    <message>
        <source>Confirm deletion of %1</source>
        <translation>%1 wirklich löschen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Go on</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>EditorView</name>
    <message>
        <source>%1: only %2..%3</source>
        <translation>%1: nur %2 bis %3</translation>
    </message>
    <message>
        <source>%1: no negative figures</source>
        <translation>%1: keine negativen Zahlen</translation>
    </message>
    <message>
        <source>%1: at most %2</source>
        <translation>%1: höchstens %2</translation>
    </message>
    <message>
        <source>%1: not a number</source>
        <translation>%1: keine Zahl</translation>
    </message>
    <message>
        <source>%1: not a finite number</source>
        <translation>%1: keine endliche Zahl</translation>
    </message>
    <message>
        <source>%1: stored as %2</source>
        <translation>%1: gespeichert als %2</translation>
    </message>
    <message>
        <source>Stored otherwise: %1</source>
        <translation>Anders gespeichert: %1</translation>
    </message>
</context>
<context>
    <name>FindCountry</name>
    <message>
        <source>Find a country...</source>
        <translation>Land suchen …</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Could not open the help page:
%1</source>
        <translation>Die Hilfeseite ließ sich nicht öffnen:
%1</translation>
    </message>
    <message>
        <source>oops...</source>
        <translation>Hoppla...</translation>
    </message>
</context>
<context>
    <name>Kestrova</name>
    <message>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
    <message>
        <source>Nuclear strike on %1 from %2</source>
        <translation>Atomschlag auf %1 aus %2</translation>
    </message>
    <message>
        <source>%1 held against its resistance</source>
        <translation>%1 hält gegen seinen Widerstand</translation>
    </message>
    <message>
        <source>%1 held against the attack from %2</source>
        <translation>%1 hält dem Angriff aus %2 stand</translation>
    </message>
    <message>
        <source>QV - Editing Scenario</source>
        <translation>QV - Szenario bearbeiten</translation>
    </message>
    <message>
        <source>QV - playing with %1</source>
        <translation>QV - gespielt mit %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>%1 - game %2</source>
        <translation>%1 - Spiel %2</translation>
    </message>
    <message>
        <source>This game was saved by a newer Kestrova (archive version %1; this one reads up to %2).</source>
        <translation>Dieses Spiel wurde von einem neueren Kestrova gespeichert (Archivversion %1; dieses liest bis %2).</translation>
    </message>
    <message>
        <source>The groups&apos; flags</source>
        <translation>Die Flaggen der Gruppen</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Army tax %</source>
        <translation>Militärsteuer %</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>The group&apos;s politic</source>
        <translation>Die Politik der Gruppe</translation>
    </message>
    <message>
        <source>Relations toward the other politics</source>
        <translation>Beziehungen zu den anderen Politiken</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Population</source>
        <translation>Bevölkerung</translation>
    </message>
    <message>
        <source>Money in mio</source>
        <translation>Geld in Mio.</translation>
    </message>
    <message>
        <source>Birth rate (0..5)</source>
        <translation>Geburtenrate (0..5)</translation>
    </message>
    <message>
        <source>Tech. level (0..100)</source>
        <translation>Techn. Stand (0..100)</translation>
    </message>
    <message>
        <source>PNB in $</source>
        <translation>BSP in $</translation>
    </message>
    <message>
        <source>Infantry</source>
        <translation>Infanterie</translation>
    </message>
    <message>
        <source>Tanks</source>
        <translation>Panzer</translation>
    </message>
    <message>
        <source>Marine</source>
        <translation>Marine</translation>
    </message>
    <message>
        <source>Airforce</source>
        <translation>Luftwaffe</translation>
    </message>
    <message>
        <source>DCA</source>
        <translation>Flak</translation>
    </message>
    <message>
        <source>Missile</source>
        <translation>Raketen</translation>
    </message>
    <message>
        <source>Nuke</source>
        <translation>Atomwaffen</translation>
    </message>
    <message>
        <source>Countries</source>
        <translation>Länder</translation>
    </message>
    <message>
        <source>The country&apos;s figures</source>
        <translation>Die Zahlen des Landes</translation>
    </message>
    <message>
        <source>Search the log</source>
        <translation>Im Verlauf suchen</translation>
    </message>
    <message>
        <source>Chart of the chosen figure</source>
        <translation>Diagramm der gewählten Kennzahl</translation>
    </message>
    <message>
        <source>Groups shown</source>
        <translation>Gezeigte Gruppen</translation>
    </message>
    <message>
        <source>The groups&apos; standing</source>
        <translation>Die Rangliste der Gruppen</translation>
    </message>
    <message>
        <source>World map</source>
        <translation>Weltkarte</translation>
    </message>
    <message>
        <source>The countries in play; the current one is the selected country.</source>
        <translation>Die Länder im Spiel; das aktuelle ist das gewählte Land.</translation>
    </message>
    <message>
        <source>Groups to lead</source>
        <translation>Gruppen zur Auswahl</translation>
    </message>
    <message>
        <source>Choose the group you lead, then start.</source>
        <translation>Wählen Sie die Gruppe, die Sie führen, dann beginnen Sie.</translation>
    </message>
    <message>
        <source>Kestrova - watching the computer play</source>
        <translation>Kestrova - der Computer spielt, Sie sehen zu</translation>
    </message>
    <message>
        <source>%1 sending troops to %2</source>
        <translation>%1 schickt Truppen nach %2</translation>
    </message>
    <message>
        <source>%1 could not attack %2. Other troops are present. Back home.</source>
        <translation>%1 konnte %2 nicht angreifen: Dort stehen schon andere Truppen. Zurück in die Heimat.</translation>
    </message>
    <message>
        <source>%1 attacked by resistance!</source>
        <translation>%1: Angriff des Widerstands!</translation>
    </message>
    <message>
        <source>%1 troops reached %2</source>
        <translation>Truppen aus %1 haben %2 erreicht</translation>
    </message>
    <message>
        <source>%1 attacking %2</source>
        <translation>%1 greift %2 an</translation>
    </message>
    <message>
        <source>Agressors retreat from %1 to %2.</source>
        <translation>Die Angreifer ziehen sich aus %1 nach %2 zurück.</translation>
    </message>
    <message>
        <source>%1 surrenders!</source>
        <translation>%1 kapituliert!</translation>
    </message>
    <message>
        <source>The attackers too weak to fight %1. Troops captured</source>
        <translation>Die Angreifer sind zu schwach, um gegen %1 zu kämpfen. Truppen gefangen genommen</translation>
    </message>
    <message>
        <source>%1 too weak to fight %2. Troops captured</source>
        <translation>%1 ist zu schwach, um gegen %2 zu kämpfen. Truppen gefangen genommen</translation>
    </message>
    <message>
        <source>%1 liberated by local resistance!</source>
        <translation>Der örtliche Widerstand befreit %1!</translation>
    </message>
    <message>
        <source>%1 conquered by unknown forces</source>
        <translation>Unbekannte Kräfte erobern %1</translation>
    </message>
    <message>
        <source>%1 conquered by %2</source>
        <translation>%2 erobert %1</translation>
    </message>
    <message>
        <source>Revolution in %1! New government installed!</source>
        <translation>Revolution in %1! Eine neue Regierung ist an der Macht!</translation>
    </message>
    <message>
        <source>Somebody CONQUERED THE WHOLE WORLD! GAME OVER...</source>
        <translation>Jemand hat DIE GANZE WELT EROBERT! SPIEL VORBEI...</translation>
    </message>
    <message>
        <source>%1 CONQUERED THE WHOLE WORLD! GAME OVER...</source>
        <translation>%1 HAT DIE GANZE WELT EROBERT! SPIEL VORBEI...</translation>
    </message>
    <message>
        <source>One or several flavors of %1 have managed to convert the world to their ideology.

GAME OVER</source>
        <translation>Eine oder mehrere Spielarten von %1 haben die Welt zu ihrer Ideologie bekehrt.

SPIEL VORBEI</translation>
    </message>
    <message>
        <source>%1 ANIHILATED!!! Members joining their occupants.</source>
        <translation>%1 VERNICHTET!!! Die Mitglieder schließen sich ihren Besatzern an.</translation>
    </message>
    <message>
        <source>%1&apos;s ideology destroyed with its last supporter.</source>
        <translation>Die Ideologie „%1“ ist mit ihrem letzten Anhänger untergegangen.</translation>
    </message>
    <message>
        <source>The window&apos;s controls</source>
        <translation>Die Bedienelemente des Fensters</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes!</source>
        <translation>Ja!</translation>
    </message>
    <message>
        <source>Country already suffers from four different attacks</source>
        <translation>Dieses Land wird schon von vier Seiten angegriffen</translation>
    </message>
    <message>
        <source>Shame</source>
        <translation>Schade</translation>
    </message>
    <message>
        <source>Country already under attack by another party! Your troops won&apos;t be able to attack unless the other have finished fighting...</source>
        <translation>Dieses Land wird schon von einer anderen Seite angegriffen! Deine Truppen können erst angreifen, wenn dieser Kampf vorbei ist...</translation>
    </message>
    <message>
        <source>Go on !</source>
        <translation>Los!</translation>
    </message>
    <message>
        <source>Sorry...</source>
        <translation>Lieber nicht...</translation>
    </message>
    <message>
        <source>Rule!</source>
        <translation>Herrschen!</translation>
    </message>
    <message>
        <source>Wow!</source>
        <translation>Wahnsinn!</translation>
    </message>
    <message>
        <source>not a sound saved game: %1</source>
        <translation>kein gültiger Spielstand: %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a sound saved game: %2</source>
        <translation>„%1“ ist kein gültiger Spielstand: %2</translation>
    </message>
    <message>
        <source>the saved game is not sound</source>
        <translation>Der Spielstand ist nicht gültig</translation>
    </message>
    <message>
        <source>too short for a saved message (%1 bytes)</source>
        <translation>zu kurz für einen Spielstand (%1 Byte)</translation>
    </message>
    <message>
        <source>not a Kestrova saved message (wrong magic)</source>
        <translation>kein Kestrova-Spielstand (falsche Kennung)</translation>
    </message>
    <message>
        <source>written by a newer version of Kestrova (format %1; this one reads format %2)</source>
        <translation>von einer neueren Kestrova-Version geschrieben (Format %1; diese liest Format %2)</translation>
    </message>
    <message>
        <source>format %1 is not one this version reads</source>
        <translation>Format %1 kann diese Version nicht lesen</translation>
    </message>
    <message>
        <source>the length does not match: %1 bytes announced, %2 present</source>
        <translation>Die Länge stimmt nicht: %1 Byte angekündigt, %2 vorhanden</translation>
    </message>
    <message>
        <source>the checksum does not match: the data is damaged</source>
        <translation>Die Prüfsumme stimmt nicht: Die Daten sind beschädigt</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file name</source>
        <translation>„%1“ ist kein Dateiname</translation>
    </message>
    <message>
        <source>cannot look at &apos;%1&apos;: %2</source>
        <translation>„%1“ lässt sich nicht prüfen: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: %2</source>
        <translation>„%1“: %2</translation>
    </message>
    <message>
        <source>cannot follow the link &apos;%1&apos;: %2</source>
        <translation>Dem Link „%1“ lässt sich nicht folgen: %2</translation>
    </message>
    <message>
        <source>cannot put the new file in place of &apos;%1&apos;: %2</source>
        <translation>„%1“ lässt sich nicht durch die neue Datei ersetzen: %2</translation>
    </message>
    <message>
        <source>cannot create a file in &apos;%1&apos;: there is no such folder</source>
        <translation>In „%1“ lässt sich keine Datei anlegen: Diesen Ordner gibt es nicht</translation>
    </message>
    <message>
        <source>cannot create a file in &apos;%1&apos;: %2</source>
        <translation>In „%1“ lässt sich keine Datei anlegen: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: a file is already being written</source>
        <translation>„%1“: Es wird schon eine Datei geschrieben</translation>
    </message>
    <message>
        <source>no file is being written</source>
        <translation>Es wird keine Datei geschrieben</translation>
    </message>
    <message>
        <source>cannot write &apos;%1&apos;: %2</source>
        <translation>„%1“ lässt sich nicht schreiben: %2</translation>
    </message>
    <message>
        <source>cannot flush &apos;%1&apos;: %2</source>
        <translation>„%1“ lässt sich nicht auf die Platte bringen: %2</translation>
    </message>
    <message>
        <source>cannot close &apos;%1&apos;: %2</source>
        <translation>„%1“ lässt sich nicht schließen: %2</translation>
    </message>
    <message>
        <source>cannot open &apos;%1&apos;: %2</source>
        <translation>„%1“ lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>cannot read &apos;%1&apos;: %2</source>
        <translation>„%1“ lässt sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a regular file</source>
        <translation>„%1“ ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is too large (%2 bytes; at most %3)</source>
        <translation>„%1“ ist zu groß (%2 Byte; höchstens %3)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is too large (more than %2 bytes)</source>
        <translation>„%1“ ist zu groß (mehr als %2 Byte)</translation>
    </message>
    <message>
        <source>it is a folder, not a regular file</source>
        <translation>Das ist ein Ordner, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>Das ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is reached through a link that names no file</source>
        <translation>Es wird über einen Link erreicht, der keine Datei nennt</translation>
    </message>
    <message>
        <source>Somebody</source>
        <translation>Jemand</translation>
    </message>
    <message>
        <source>Do you really wish to retreat to %1?
You&apos;ll lose about 10% of your troops in this operation.</source>
        <translation>Willst du dich wirklich nach %1 zurückziehen?
Dabei verlierst du etwa 10 % deiner Truppen.</translation>
    </message>
    <message>
        <source>a saved game</source>
        <translation>ein gespeichertes Spiel</translation>
    </message>
    <message>
        <source>&apos;%1&apos; %2; it is left as it is</source>
        <translation>„%1“ %2; sie bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>cannot be read to see what it holds (%1)</source>
        <translation>kann nicht gelesen werden, um ihren Inhalt zu prüfen (%1)</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>belongs to another user</source>
        <translation>gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>holds something other than %1</source>
        <translation>enthält etwas anderes als %1</translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>Troops sent</source>
        <translation>Entsandte Truppen</translation>
    </message>
    <message>
        <source>Attacks blocked</source>
        <translation>Blockierte Angriffe</translation>
    </message>
    <message>
        <source>Resistance attacks</source>
        <translation>Angriffe des Widerstands</translation>
    </message>
    <message>
        <source>Reinforcements</source>
        <translation>Verstärkungen</translation>
    </message>
    <message>
        <source>Attacks</source>
        <translation>Angriffe</translation>
    </message>
    <message>
        <source>Retreats</source>
        <translation>Rückzüge</translation>
    </message>
    <message>
        <source>Surrenders</source>
        <translation>Kapitulationen</translation>
    </message>
    <message>
        <source>Attackers too weak</source>
        <translation>Angreifer zu schwach</translation>
    </message>
    <message>
        <source>Liberations</source>
        <translation>Befreiungen</translation>
    </message>
    <message>
        <source>Conquests</source>
        <translation>Eroberungen</translation>
    </message>
    <message>
        <source>Revolutions</source>
        <translation>Revolutionen</translation>
    </message>
    <message>
        <source>End of the game</source>
        <translation>Ende des Spiels</translation>
    </message>
    <message>
        <source>Groups eliminated</source>
        <translation>Ausgelöschte Gruppen</translation>
    </message>
    <message>
        <source>Ideologies destroyed</source>
        <translation>Zerstörte Ideologien</translation>
    </message>
    <message>
        <source>Nuclear strikes</source>
        <translation>Atomschläge</translation>
    </message>
    <message>
        <source>Attacks repelled</source>
        <translation>Abgewehrte Angriffe</translation>
    </message>
    <message>
        <source>%1 %2, %3</source>
        <translation>%2. %1 %3</translation>
    </message>
    <message>
        <source>All kinds</source>
        <translation>Alle Arten</translation>
    </message>
    <message>
        <source>My group</source>
        <translation>Meine Gruppe</translation>
    </message>
    <message>
        <source>Selected country</source>
        <translation>Gewähltes Land</translation>
    </message>
    <message>
        <source>Search the log</source>
        <translation>Im Verlauf suchen</translation>
    </message>
    <message>
        <source>%1 %2, %3</source>
        <comment>the first of a month</comment>
        <translation>%2. %1 %3</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Fit the World</source>
        <translation>Ganze Welt</translation>
    </message>
    <message>
        <source>Actual Size (1:1)</source>
        <translation>Originalgröße (1:1)</translation>
    </message>
    <message>
        <source>Pan Left</source>
        <translation>Nach links</translation>
    </message>
    <message>
        <source>Pan Right</source>
        <translation>Nach rechts</translation>
    </message>
    <message>
        <source>Pan Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Pan Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Find Country...</source>
        <translation>Land suchen …</translation>
    </message>
    <message>
        <source>Show Minimap</source>
        <translation>Übersichtskarte zeigen</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>Meldungen</translation>
    </message>
</context>
<context>
    <name>ManualFolder</name>
    <message>
        <source>%1 is not a page of the manual.</source>
        <translation>%1 ist keine Seite des Handbuchs.</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 kann nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>MapView</name>
    <message>
        <source>Map display</source>
        <translation>Kartenanzeige</translation>
    </message>
    <message>
        <source>The display rasters do not fit the map; it is drawn from the game&apos;s raster.</source>
        <translation>Die Anzeigebilder passen nicht zur Karte; sie wird aus dem Spielraster gezeichnet.</translation>
    </message>
    <message>
        <source>Game paused</source>
        <translation>Spiel angehalten</translation>
    </message>
</context>
<context>
    <name>Minimap</name>
    <message>
        <source>The whole world: click or drag to move the map there</source>
        <translation>Die ganze Welt: klicken oder ziehen, um die Karte dorthin zu bewegen</translation>
    </message>
</context>
<context>
    <name>NetReason</name>
    <message>
        <source>wrong password</source>
        <translation>falsches Passwort</translation>
    </message>
    <message>
        <source>that token holds no seat of this game</source>
        <translation>dieses Token gehört zu keinem Platz dieses Spiels</translation>
    </message>
    <message>
        <source>that seat&apos;s player is still in the game</source>
        <translation>der Spieler dieses Platzes ist noch im Spiel</translation>
    </message>
    <message>
        <source>this game has begun: only its players come back</source>
        <translation>dieses Spiel hat begonnen: nur seine Spieler kommen zurück</translation>
    </message>
    <message>
        <source>every place in this game is taken</source>
        <translation>alle Plätze dieses Spiels sind vergeben</translation>
    </message>
    <message>
        <source>the game has begun</source>
        <translation>das Spiel hat begonnen</translation>
    </message>
    <message>
        <source>there is no such player</source>
        <translation>diesen Spieler gibt es nicht</translation>
    </message>
    <message>
        <source>the host does not hand out that group</source>
        <translation>der Gastgeber vergibt diese Gruppe nicht</translation>
    </message>
    <message>
        <source>another player has taken that group</source>
        <translation>ein anderer Spieler hat diese Gruppe genommen</translation>
    </message>
    <message>
        <source>not in a game</source>
        <translation>in keinem Spiel</translation>
    </message>
    <message>
        <source>only the host seats the players</source>
        <translation>nur der Gastgeber setzt die Spieler</translation>
    </message>
    <message>
        <source>only the host frees a seat</source>
        <translation>nur der Gastgeber gibt einen Platz frei</translation>
    </message>
    <message>
        <source>that is the host&apos;s own seat</source>
        <translation>das ist der eigene Platz des Gastgebers</translation>
    </message>
    <message>
        <source>that seat&apos;s player is in the game</source>
        <translation>der Spieler dieses Platzes ist im Spiel</translation>
    </message>
    <message>
        <source>only the host starts the game</source>
        <translation>nur der Gastgeber startet das Spiel</translation>
    </message>
    <message>
        <source>the game has stopped</source>
        <translation>das Spiel wurde angehalten</translation>
    </message>
</context>
<context>
    <name>NetworkBar</name>
    <message numerus="yes">
        <source>%1: playing, %n day(s) behind</source>
        <translation>
            <numerusform>%1: spielt, %n Tag zurück</numerusform>
            <numerusform>%1: spielt, %n Tage zurück</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: playing</source>
        <translation>%1: spielt</translation>
    </message>
    <message numerus="yes">
        <source>%1: lagging, %n day(s) behind</source>
        <translation>
            <numerusform>%1: hinkt nach, %n Tag zurück</numerusform>
            <numerusform>%1: hinkt nach, %n Tage zurück</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: dropped, the computer leads</source>
        <translation>%1: getrennt, der Computer führt</translation>
    </message>
</context>
<context>
    <name>OrderWindow</name>
    <message>
        <source>Set parameters</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Expected temperature</source>
        <translation>Erwartete Temperatur</translation>
    </message>
    <message>
        <source>Cold</source>
        <translation>Kalt</translation>
    </message>
    <message>
        <source>Hot</source>
        <translation>Heiß</translation>
    </message>
    <message>
        <source>Expected weather</source>
        <translation>Erwartetes Wetter</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation>Trocken</translation>
    </message>
    <message>
        <source>Rainy</source>
        <translation>Regnerisch</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>For some reason, I could not load bitmap named:
%1</source>
        <translation>Aus irgendeinem Grund ließ sich dieses Bild nicht laden:
%1</translation>
    </message>
    <message>
        <source>oops...</source>
        <translation>Hoppla...</translation>
    </message>
</context>
<context>
    <name>ReplaySession</name>
    <message>
        <source>The replay cannot start again: %1</source>
        <translation>Die Wiederholung kann nicht neu beginnen: %1</translation>
    </message>
    <message>
        <source>The replay reached the saved game.</source>
        <translation>Die Wiederholung hat die gespeicherte Partie erreicht.</translation>
    </message>
    <message>
        <source>The replay differs from the saved game: %1</source>
        <translation>Die Wiederholung weicht von der gespeicherten Partie ab: %1</translation>
    </message>
    <message>
        <source>The replay differs from the saved game.</source>
        <translation>Die Wiederholung weicht von der gespeicherten Partie ab.</translation>
    </message>
    <message>
        <source>First off on %1.</source>
        <translation>Erste Abweichung: %1.</translation>
    </message>
</context>
<context>
    <name>SavedGames</name>
    <message>
        <source>Kestrova saved games (*.%1)</source>
        <translation>Kestrova-Spielstände (*.%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>SendForecast</name>
    <message>
        <source>What it takes</source>
        <translation>Was es braucht</translation>
    </message>
    <message>
        <source>%1 inf., %2 tanks, %3 marines, %4 air., %5 miss.</source>
        <translation>%1 Inf., %2 Panzer, %3 Marine, %4 Luftw., %5 Rak.</translation>
    </message>
    <message>
        <source>, %1 dca</source>
        <translation>, %1 Flak</translation>
    </message>
    <message>
        <source>Forecast: nothing would be sent.</source>
        <translation>Vorhersage: nichts würde gesendet.</translation>
    </message>
    <message>
        <source>taken %1</source>
        <translation>erobert am %1</translation>
    </message>
    <message>
        <source>held</source>
        <translation>hält stand</translation>
    </message>
    <message>
        <source>sent back</source>
        <translation>zurückgeschickt</translation>
    </message>
    <message>
        <source>reinforces</source>
        <translation>verstärkt</translation>
    </message>
    <message>
        <source>still fighting at 180 days</source>
        <translation>nach 180 Tagen noch im Kampf</translation>
    </message>
    <message>
        <source>still on the way</source>
        <translation>noch unterwegs</translation>
    </message>
    <message>
        <source>lost on the way</source>
        <translation>unterwegs verloren</translation>
    </message>
    <message>
        <source>Forecast: arrives %1 · %2 (%3 of %4)</source>
        <translation>Vorhersage: Ankunft am %1 · %2 (%3 von %4)</translation>
    </message>
    <message>
        <source>never</source>
        <translation>nie</translation>
    </message>
    <message>
        <source>Your losses: %1</source>
        <translation>Ihre Verluste: %1</translation>
    </message>
    <message>
        <source>Theirs: %1</source>
        <translation>Ihre Gegner: %1</translation>
    </message>
    <message>
        <source>At home: %1 is lost meanwhile</source>
        <translation>Daheim: %1 geht inzwischen verloren</translation>
    </message>
    <message>
        <source>At home: %1 is attacked meanwhile</source>
        <translation>Daheim: %1 wird inzwischen angegriffen</translation>
    </message>
    <message>
        <source>At home: no attack</source>
        <translation>Daheim: kein Angriff</translation>
    </message>
    <message>
        <source>What it takes: %1 %</source>
        <translation>Was es braucht: %1 %</translation>
    </message>
    <message>
        <source>What it takes: not sure in every copy</source>
        <translation>Was es braucht: nicht in jeder Kopie sicher</translation>
    </message>
    <message>
        <source>What it takes: the whole offer does not</source>
        <translation>Was es braucht: das ganze Angebot reicht nicht</translation>
    </message>
</context>
<context>
    <name>SendWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Send troops to %1</source>
        <translation>Truppen nach %1 schicken</translation>
    </message>
</context>
<context>
    <name>SpeedWindow</name>
    <message>
        <source>%1 s a day</source>
        <translation>%1 s pro Tag</translation>
    </message>
    <message>
        <source>1 day a step</source>
        <translation>1 Tag pro Schritt</translation>
    </message>
    <message>
        <source>%1 days a step</source>
        <translation>%1 Tage pro Schritt</translation>
    </message>
    <message>
        <source>Set game speed</source>
        <translation>Spieltempo</translation>
    </message>
    <message>
        <source>How many seconds for a day?</source>
        <translation>Wie viele Sekunden pro Tag?</translation>
    </message>
    <message>
        <source>Speed up (reduces playability!)</source>
        <translation>Beschleunigen (schwerer spielbar!)</translation>
    </message>
</context>
<context>
    <name>StatisticsWindow</name>
    <message>
        <source>Countries</source>
        <translation>Länder</translation>
    </message>
    <message>
        <source>Population</source>
        <translation>Bevölkerung</translation>
    </message>
    <message>
        <source>Share of the world&apos;s power (%)</source>
        <translation>Anteil an der Weltmacht (%)</translation>
    </message>
    <message>
        <source>Infantry</source>
        <translation>Infanterie</translation>
    </message>
    <message>
        <source>Tanks</source>
        <translation>Panzer</translation>
    </message>
    <message>
        <source>Marines</source>
        <translation>Marineinfanterie</translation>
    </message>
    <message>
        <source>Airforce</source>
        <translation>Luftwaffe</translation>
    </message>
    <message>
        <source>Missiles</source>
        <translation>Raketen</translation>
    </message>
    <message>
        <source>Nukes</source>
        <translation>Atomwaffen</translation>
    </message>
    <message>
        <source>DCA</source>
        <translation>Flak</translation>
    </message>
    <message>
        <source>Money ($)</source>
        <translation>Geld ($)</translation>
    </message>
    <message>
        <source>GNP</source>
        <translation>BSP</translation>
    </message>
    <message>
        <source>Mean technology</source>
        <translation>Mittlere Technologie</translation>
    </message>
    <message>
        <source>Conquests</source>
        <translation>Eroberungen</translation>
    </message>
    <message>
        <source>Battles</source>
        <translation>Schlachten</translation>
    </message>
    <message>
        <source>Revolutions</source>
        <translation>Revolutionen</translation>
    </message>
    <message>
        <source>%1 billion</source>
        <translation>%1 Mrd.</translation>
    </message>
    <message>
        <source>%1 M</source>
        <translation>%1 Mio.</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Gruppe %1</translation>
    </message>
</context>
<context>
    <name>TroopDialog</name>
    <message>
        <source>%1: no negative amounts</source>
        <translation>%1: keine negativen Zahlen</translation>
    </message>
    <message>
        <source>%1: too large</source>
        <translation>%1: zu groß</translation>
    </message>
    <message>
        <source>Infantry</source>
        <translation>Infanterie</translation>
    </message>
    <message>
        <source>Tanks</source>
        <translation>Panzer</translation>
    </message>
    <message>
        <source>Marine</source>
        <translation>Marine</translation>
    </message>
    <message>
        <source>Airforce</source>
        <translation>Luftwaffe</translation>
    </message>
    <message>
        <source>Missile</source>
        <translation>Raketen</translation>
    </message>
    <message>
        <source>Nukes</source>
        <translation>Atomwaffen</translation>
    </message>
    <message>
        <source>dca</source>
        <translation>Flak</translation>
    </message>
</context>
<context>
    <name>kestrova::AlertList</name>
    <message>
        <source>%1 attacked by %2</source>
        <translation>%1 angegriffen von %2</translation>
    </message>
    <message>
        <source>Resistance fighting in %1</source>
        <translation>Widerstandskämpfe in %1</translation>
    </message>
    <message>
        <source>%1 lost to %2</source>
        <translation>%1 an %2 verloren</translation>
    </message>
    <message>
        <source>%1 liberated</source>
        <translation>%1 befreit</translation>
    </message>
    <message>
        <source>Revolution in %1</source>
        <translation>Revolution in %1</translation>
    </message>
    <message>
        <source>Nuclear strike on %1</source>
        <translation>Atomschlag auf %1</translation>
    </message>
    <message>
        <source>%1 taken</source>
        <translation>%1 eingenommen</translation>
    </message>
    <message>
        <source>Attack on %1 failed</source>
        <translation>Angriff auf %1 gescheitert</translation>
    </message>
    <message>
        <source>%1 eliminated</source>
        <translation>%1 ausgelöscht</translation>
    </message>
    <message>
        <source>The game is over: %1 converted the world</source>
        <translation>Das Spiel ist aus: %1 hat die Welt bekehrt</translation>
    </message>
    <message>
        <source>The game is over: %1 won</source>
        <translation>Das Spiel ist aus: %1 hat gewonnen</translation>
    </message>
    <message>
        <source>The game is over</source>
        <translation>Das Spiel ist aus</translation>
    </message>
</context>
<context>
    <name>kestrova::ChooseView</name>
    <message>
        <source>Select a group first</source>
        <translation>Wählen Sie zuerst eine Gruppe</translation>
    </message>
    <message>
        <source>Load Game...</source>
        <translation>Spiel laden …</translation>
    </message>
    <message>
        <source>Game number:</source>
        <translation>Spielnummer:</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>New number</source>
        <translation>Neue Nummer</translation>
    </message>
    <message>
        <source>Watch the Computer</source>
        <translation>Dem Computer zusehen</translation>
    </message>
    <message>
        <source>Host Network Game...</source>
        <translation>Netzwerkspiel bereitstellen …</translation>
    </message>
    <message>
        <source>Join Network Game...</source>
        <translation>Netzwerkspiel beitreten …</translation>
    </message>
</context>
<context>
    <name>kestrova::ChooseWindow</name>
    <message>
        <source>A game number is a whole number from 1 to %1.</source>
        <translation>Eine Spielnummer ist eine ganze Zahl von 1 bis %1.</translation>
    </message>
</context>
<context>
    <name>kestrova::ColourMenu</name>
    <message>
        <source>Colours</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>As Designed</source>
        <translation>Wie vorgesehen</translation>
    </message>
    <message>
        <source>Colour-Blind Safe</source>
        <translation>Für Farbenblinde</translation>
    </message>
    <message>
        <source>Me, Allies, Enemies</source>
        <translation>Ich, Verbündete, Feinde</translation>
    </message>
    <message>
        <source>Colours that stay apart for protan, deutan and tritan colour vision</source>
        <translation>Farben, die bei Protan-, Deutan- und Tritan-Farbsehen unterscheidbar bleiben</translation>
    </message>
    <message>
        <source>Your group in yellow, friendly politics in blue, hostile ones in red, the neutral in grey</source>
        <translation>Ihre Gruppe in Gelb, befreundete Politiken in Blau, feindliche in Rot, neutrale in Grau</translation>
    </message>
    <message>
        <source>Group Patterns</source>
        <translation>Gruppenzeichen</translation>
    </message>
</context>
<context>
    <name>kestrova::FlagView</name>
    <message>
        <source>Start as leader of %1</source>
        <translation>Als Anführer von %1 beginnen</translation>
    </message>
</context>
<context>
    <name>kestrova::GroupDetails</name>
    <message>
        <source>Select a flag to see its group.</source>
        <translation>Wählen Sie eine Flagge, um ihre Gruppe zu sehen.</translation>
    </message>
    <message>
        <source>Politic: %1</source>
        <translation>Politik: %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Countries: %1</source>
        <translation>Länder: %1</translation>
    </message>
    <message>
        <source>Population: %1</source>
        <translation>Bevölkerung: %1</translation>
    </message>
    <message>
        <source>Share of the world&apos;s power: %1 %</source>
        <translation>Anteil an der Weltmacht: %1 %</translation>
    </message>
</context>
<context>
    <name>kestrova::HostDialog</name>
    <message>
        <source>Host Network Game</source>
        <translation>Netzwerkspiel bereitstellen</translation>
    </message>
    <message>
        <source>Groups to hand out (one a player):</source>
        <translation>Zu vergebende Gruppen (eine je Spieler):</translation>
    </message>
    <message>
        <source>Host player</source>
        <translation>Gastgeber</translation>
    </message>
    <message>
        <source>Your name:</source>
        <translation>Ihr Name:</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keins</translation>
    </message>
    <message>
        <source>Password (optional):</source>
        <translation>Passwort (freiwillig):</translation>
    </message>
    <message>
        <source>any free port</source>
        <translation>ein freier Port</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>The players may pause and set the speed and level</source>
        <translation>Die Spieler dürfen anhalten und Tempo und Stufe einstellen</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Bereitstellen</translation>
    </message>
    <message>
        <source>Choose 1 to 8 groups to hand out, and give your name.</source>
        <translation>Wählen Sie 1 bis 8 Gruppen zum Vergeben und geben Sie Ihren Namen an.</translation>
    </message>
    <message>
        <source>This saved game keeps its seats: each player comes back into theirs.</source>
        <translation>Dieses gespeicherte Spiel behält seine Plätze: Jeder Spieler kehrt auf seinen zurück.</translation>
    </message>
</context>
<context>
    <name>kestrova::InfoView</name>
    <message>
        <source>%1: %2 %</source>
        <translation>%1: %2 %</translation>
    </message>
    <message>
        <source>Very cold</source>
        <translation>Sehr kalt</translation>
    </message>
    <message>
        <source>Cold</source>
        <translation>Kalt</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Kühl</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Warm</translation>
    </message>
    <message>
        <source>Hot</source>
        <translation>Heiß</translation>
    </message>
    <message>
        <source>Very Dry</source>
        <translation>Sehr trocken</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation>Trocken</translation>
    </message>
    <message>
        <source>Stable</source>
        <translation>Beständig</translation>
    </message>
    <message>
        <source>Rainy</source>
        <translation>Regnerisch</translation>
    </message>
    <message>
        <source>Very rainy</source>
        <translation>Sehr regnerisch</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Kaufen</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>%1 (%2 %)</source>
        <translation>%1 (%2 %)</translation>
    </message>
    <message>
        <source>%1, (Computer)</source>
        <translation>%1, (Computer)</translation>
    </message>
    <message>
        <source>%1, (Player %2)</source>
        <translation>%1, (Spieler %2)</translation>
    </message>
    <message>
        <source>Pop: %1 / starving!</source>
        <translation>Einw.: %1 / Hunger!</translation>
    </message>
    <message>
        <source>Pop: %1</source>
        <translation>Einw.: %1</translation>
    </message>
    <message>
        <source>Moral: %1 % / Resist: %2 %</source>
        <translation>Moral: %1 % / Widerst.: %2 %</translation>
    </message>
    <message>
        <source>(war / occupied)</source>
        <translation>(Krieg / besetzt)</translation>
    </message>
    <message>
        <source>(war / free)</source>
        <translation>(Krieg / frei)</translation>
    </message>
    <message>
        <source>(peace / occupied)</source>
        <translation>(Frieden / besetzt)</translation>
    </message>
    <message>
        <source>(peace / free)</source>
        <translation>(Frieden / frei)</translation>
    </message>
    <message>
        <source>$ %1 mio. / Tax: %2 %</source>
        <translation>Kasse: %1 Mio. $ / Steuer: %2 %</translation>
    </message>
    <message>
        <source>Agric: %1 % / Indus: %2 %</source>
        <translation>Landw.: %1 % / Ind.: %2 %</translation>
    </message>
    <message>
        <source>Tech level: %1 % (%2 %)</source>
        <translation>Technik: %1 % (%2 %)</translation>
    </message>
    <message>
        <source>Infantry: %1 (%2)</source>
        <translation>Infanterie: %1 (%2)</translation>
    </message>
    <message>
        <source>Tank: %1 (%2)</source>
        <translation>Panzer: %1 (%2)</translation>
    </message>
    <message>
        <source>Marine: %1 (%2)</source>
        <translation>Marine: %1 (%2)</translation>
    </message>
    <message>
        <source>Airforce: %1 (%2)</source>
        <translation>Luftwaffe: %1 (%2)</translation>
    </message>
    <message>
        <source>Missile: %1 (%2)</source>
        <translation>Raketen: %1 (%2)</translation>
    </message>
    <message>
        <source>DCA: %1 (-)</source>
        <translation>Flak: %1 (-)</translation>
    </message>
    <message>
        <source>Nuke: %1 (%2)</source>
        <translation>Atomwaffen: %1 (%2)</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>(%1)</source>
        <translation>(%1)</translation>
    </message>
    <message>
        <source>Moving to %1</source>
        <translation>Unterwegs nach %1</translation>
    </message>
    <message>
        <source>Attacking %1</source>
        <translation>Greift %1 an</translation>
    </message>
    <message numerus="yes">
        <source>Moving to %1 in %n day(s)</source>
        <translation>
            <numerusform>Unterwegs nach %1, in %n Tag</numerusform>
            <numerusform>Unterwegs nach %1, in %n Tagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Attacking %1 in %n day(s)</source>
        <translation>
            <numerusform>Greift %1 in %n Tag an</numerusform>
            <numerusform>Greift %1 in %n Tagen an</numerusform>
        </translation>
    </message>
    <message>
        <source>Attacked by resistance!</source>
        <translation>Vom Widerstand angegriffen!</translation>
    </message>
    <message>
        <source>Moving from %1</source>
        <translation>Unterwegs aus %1</translation>
    </message>
    <message>
        <source>Attacked by %1</source>
        <translation>Angegriffen von %1</translation>
    </message>
</context>
<context>
    <name>kestrova::JoinDialog</name>
    <message>
        <source>Join Network Game</source>
        <translation>Netzwerkspiel beitreten</translation>
    </message>
    <message>
        <source>Host&apos;s address:</source>
        <translation>Adresse des Gastgebers:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Your name:</source>
        <translation>Ihr Name:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Beitreten</translation>
    </message>
    <message>
        <source>Give the host&apos;s address and port, and your name.</source>
        <translation>Geben Sie Adresse und Port des Gastgebers und Ihren Namen an.</translation>
    </message>
</context>
<context>
    <name>kestrova::LobbyWindow</name>
    <message>
        <source>Network Game Lobby</source>
        <translation>Vorraum des Netzwerkspiels</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>Take This Group</source>
        <translation>Diese Gruppe nehmen</translation>
    </message>
    <message>
        <source>Give It Back</source>
        <translation>Zurückgeben</translation>
    </message>
    <message>
        <source>Seat</source>
        <translation>Zuweisen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Give the group to:</source>
        <translation>Die Gruppe geht an:</translation>
    </message>
    <message>
        <source>That cannot be done: %1</source>
        <translation>Das geht nicht: %1</translation>
    </message>
    <message>
        <source>You host this game on port %1. The players join it, take their groups, and you start.</source>
        <translation>Sie stellen dieses Spiel auf Port %1 bereit. Die Spieler treten bei, nehmen ihre Gruppen, und Sie starten.</translation>
    </message>
    <message>
        <source>You are player %1. Take a group; the host starts the game.</source>
        <translation>Sie sind Spieler %1. Nehmen Sie eine Gruppe; der Gastgeber startet das Spiel.</translation>
    </message>
    <message>
        <source>free: the computer leads it</source>
        <translation>frei: der Computer führt sie</translation>
    </message>
    <message>
        <source>%1 (player %2)</source>
        <translation>%1 (Spieler %2)</translation>
    </message>
    <message>
        <source>the computer</source>
        <translation>den Computer</translation>
    </message>
    <message>
        <source>Free This Seat</source>
        <translation>Platz freigeben</translation>
    </message>
    <message>
        <source>The player who held it cannot come back into it; a newcomer may take its group.</source>
        <translation>Der bisherige Spieler kann nicht mehr zurückkehren; ein Neuer kann seine Gruppe übernehmen.</translation>
    </message>
    <message>
        <source>%1: waiting for their player</source>
        <translation>%1: wartet auf seinen Spieler</translation>
    </message>
</context>
<context>
    <name>kestrova::MainWindow</name>
    <message>
        <source>Show Tooltips</source>
        <translation>Tooltips zeigen</translation>
    </message>
    <message>
        <source>Statistics...</source>
        <translation>Statistik …</translation>
    </message>
    <message>
        <source>War Summary...</source>
        <translation>Kriegsbilanz …</translation>
    </message>
    <message>
        <source>unknown commit</source>
        <translation>unbekannter Stand</translation>
    </message>
    <message>
        <source>Kestrova

Version %1 (%2)

A world war on one map: %3 countries, %4 groups, one player.
Written by the Kestrova developers. Map data: Natural Earth and NOAA ETOPO5.

Kestrova is free software: you can share and change it under the GNU General Public License, version 3 or (at your option) any later version. It comes with no warranty.</source>
        <translation>Kestrova

Version %1 (%2)

Ein Weltkrieg auf einer Karte: %3 Länder, %4 Gruppen, ein Spieler.
Geschrieben von den Kestrova-Entwicklern. Kartendaten: Natural Earth und NOAA ETOPO5.

Kestrova ist freie Software: Sie dürfen sie unter der GNU General Public License, Version 3 oder (nach Ihrer Wahl) jeder späteren Version, weitergeben und verändern. Sie wird ohne jede Gewährleistung geliefert.</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Gut</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>As the Desktop</source>
        <translation>Wie der Desktop</translation>
    </message>
    <message>
        <source>The game speaks %1 from its next start.</source>
        <translation>Das Spiel spricht ab dem nächsten Start %1.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Watch the Computer</source>
        <translation>Dem Computer zusehen</translation>
    </message>
    <message>
        <source>Replay...</source>
        <translation>Wiederholen...</translation>
    </message>
    <message>
        <source>Nobody plays this game: you are watching the computer. Start a new game or load one to give orders.</source>
        <translation>Niemand spielt diese Partie: Sie sehen dem Computer zu. Beginnen oder laden Sie eine Partie, um Befehle zu geben.</translation>
    </message>
    <message>
        <source>Leave the game in progress and replay a saved one?</source>
        <translation>Die laufende Partie verlassen und eine gespeicherte wiederholen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Leave it</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Replay a Saved Game</source>
        <translation>Eine gespeicherte Partie wiederholen</translation>
    </message>
    <message>
        <source>Show Forecast</source>
        <translation>Vorhersage zeigen</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Start a new Game</source>
        <translation>Neues Spiel beginnen</translation>
    </message>
    <message>
        <source>Load Game</source>
        <translation>Spiel laden</translation>
    </message>
    <message>
        <source>Save Game</source>
        <translation>Spiel speichern</translation>
    </message>
    <message>
        <source>Set game speed</source>
        <translation>Spieltempo</translation>
    </message>
    <message>
        <source>Edit Game</source>
        <translation>Spiel bearbeiten</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Quit QVX</source>
        <translation>QVX beenden</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Stufe</translation>
    </message>
    <message>
        <source>Easy</source>
        <translation>Leicht</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Schwer</translation>
    </message>
    <message>
        <source>Really, really, really, really, really too HARD</source>
        <translation>Wirklich, wirklich, wirklich, wirklich, wirklich zu SCHWER</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Scenario settings</source>
        <translation>Szenario-Einstellungen</translation>
    </message>
    <message>
        <source>Paint Mode</source>
        <translation>Malmodus</translation>
    </message>
    <message>
        <source>Edit politics</source>
        <translation>Politiken bearbeiten</translation>
    </message>
    <message>
        <source>Refresh Map (Multiply)</source>
        <translation>Karte auffrischen (Multiply)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Don&apos;t log resistance attacks</source>
        <translation>Angriffe des Widerstands nicht festhalten</translation>
    </message>
    <message>
        <source>Autosave every year</source>
        <translation>Jedes Jahr automatisch speichern</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Documentation...</source>
        <translation>Dokumentation …</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>BACK TO SELECT MODE</source>
        <translation>ZURÜCK ZUM AUSWAHLMODUS</translation>
    </message>
    <message>
        <source>Paint mode</source>
        <translation>Malmodus</translation>
    </message>
    <message>
        <source>Country panel</source>
        <translation>Länderanzeige</translation>
    </message>
    <message>
        <source>Text Size</source>
        <translation>Textgröße</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Paint the Selected Country</source>
        <translation>Ausgewähltes Land bemalen</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>Next Country</source>
        <translation>Nächstes Land</translation>
    </message>
    <message>
        <source>Previous Country</source>
        <translation>Vorheriges Land</translation>
    </message>
    <message>
        <source>Next Own Country</source>
        <translation>Nächstes eigenes Land</translation>
    </message>
    <message>
        <source>Previous Own Country</source>
        <translation>Vorheriges eigenes Land</translation>
    </message>
    <message>
        <source>Next Alert</source>
        <translation>Nächste Meldung</translation>
    </message>
    <message>
        <source>Send Troops To...</source>
        <translation>Truppen senden nach...</translation>
    </message>
    <message>
        <source>Retreat To...</source>
        <translation>Rückzug nach...</translation>
    </message>
    <message>
        <source>Buy Troops...</source>
        <translation>Truppen kaufen...</translation>
    </message>
    <message>
        <source>Orders...</source>
        <translation>Befehle...</translation>
    </message>
    <message>
        <source>Send troops to...</source>
        <translation>Truppen senden nach...</translation>
    </message>
    <message>
        <source>Retreat to...</source>
        <translation>Rückzug nach...</translation>
    </message>
    <message>
        <source>Host Network Game...</source>
        <translation>Netzwerkspiel bereitstellen …</translation>
    </message>
    <message>
        <source>Join Network Game...</source>
        <translation>Netzwerkspiel beitreten …</translation>
    </message>
    <message>
        <source>Leave Network Game</source>
        <translation>Netzwerkspiel verlassen</translation>
    </message>
    <message>
        <source>YOU LOSE.
Sorry but you knew it was going to be hard!</source>
        <translation>DU HAST VERLOREN.
Tut uns leid, aber du wusstest, dass es hart wird!</translation>
    </message>
    <message>
        <source>Exit!</source>
        <translation>Raus!</translation>
    </message>
    <message>
        <source>Are you sure you wish to start it all again?</source>
        <translation>Willst du wirklich ganz von vorn anfangen?</translation>
    </message>
    <message>
        <source>Do it</source>
        <translation>Los</translation>
    </message>
    <message>
        <source>Leave the game in progress and load another one?</source>
        <translation>Das laufende Spiel verlassen und ein anderes laden?</translation>
    </message>
    <message>
        <source>Sorry, still not Implemented</source>
        <translation>Leider noch nicht eingebaut</translation>
    </message>
    <message>
        <source>Oompf!</source>
        <translation>Uff!</translation>
    </message>
</context>
<context>
    <name>kestrova::ManualWindow</name>
    <message>
        <source>Documentation in Web Browser</source>
        <translation>Dokumentation im Webbrowser</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>Manual page</source>
        <translation>Seite des Handbuchs</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Find in the manual</source>
        <translation>Im Handbuch suchen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>First Page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>Open in Browser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>The manual is not in %1.</source>
        <translation>Das Handbuch liegt nicht in %1.</translation>
    </message>
    <message>
        <source>Opened in your web browser: %1</source>
        <translation>In Ihrem Webbrowser geöffnet: %1</translation>
    </message>
    <message>
        <source>No web browser opened %1</source>
        <translation>Kein Webbrowser hat %1 geöffnet</translation>
    </message>
    <message>
        <source>This link leads out of the manual and is not followed: %1</source>
        <translation>Dieser Link führt aus dem Handbuch hinaus und wird nicht verfolgt: %1</translation>
    </message>
    <message>
        <source>Found on another page: %1</source>
        <translation>Auf einer anderen Seite gefunden: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not in the manual.</source>
        <translation>„%1“ steht nicht im Handbuch.</translation>
    </message>
    <message>
        <source>Could not open the manual:
%1</source>
        <translation>Das Handbuch konnte nicht geöffnet werden:
%1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>kestrova::NetSession</name>
    <message>
        <source>The host sent a message this game cannot read: %1</source>
        <translation>Der Gastgeber schickte eine Nachricht, die dieses Spiel nicht lesen kann: %1</translation>
    </message>
    <message>
        <source>The host closed the connection.</source>
        <translation>Der Gastgeber hat die Verbindung geschlossen.</translation>
    </message>
    <message>
        <source>The host has closed the lobby.</source>
        <translation>Der Gastgeber hat den Vorraum geschlossen.</translation>
    </message>
    <message>
        <source>The host has left the game. It is paused here: you may save it.</source>
        <translation>Der Gastgeber hat das Spiel verlassen. Es ist hier angehalten: Sie können es speichern.</translation>
    </message>
    <message>
        <source>The host cannot be reached: %1</source>
        <translation>Der Gastgeber ist nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>The host refused: %1</source>
        <translation>Der Gastgeber lehnt ab: %1</translation>
    </message>
    <message>
        <source>The host&apos;s game does not load here: %1</source>
        <translation>Das Spiel des Gastgebers lässt sich hier nicht laden: %1</translation>
    </message>
    <message>
        <source>The host&apos;s seats are not sound: %1</source>
        <translation>Die Plätze des Gastgebers sind fehlerhaft: %1</translation>
    </message>
    <message>
        <source>The host stopped the game at day %1: %2</source>
        <translation>Der Gastgeber hat das Spiel an Tag %1 angehalten: %2</translation>
    </message>
    <message>
        <source>This game differs from the host&apos;s at day %1.</source>
        <translation>Dieses Spiel weicht an Tag %1 von dem des Gastgebers ab.</translation>
    </message>
    <message>
        <source>You have ended the network game.</source>
        <translation>Sie haben das Netzwerkspiel beendet.</translation>
    </message>
    <message>
        <source>You have left the network game.</source>
        <translation>Sie haben das Netzwerkspiel verlassen.</translation>
    </message>
    <message>
        <source>The game of player %1 (%2) differs from the host&apos;s at day %3; the host cannot play its own state of that day again: %4</source>
        <translation>Das Spiel von Spieler %1 (%2) weicht an Tag %3 von dem des Gastgebers ab; der Gastgeber kann seinen eigenen Stand dieses Tages nicht erneut spielen: %4</translation>
    </message>
    <message>
        <source>The game of player %1 (%2) differs from the host&apos;s at day %3; its state of that day did not come.</source>
        <translation>Das Spiel von Spieler %1 (%2) weicht an Tag %3 von dem des Gastgebers ab; sein Stand dieses Tages ist nicht angekommen.</translation>
    </message>
    <message>
        <source>The game of player %1 (%2) differs from the host&apos;s at day %3; its save of that day does not load: %4</source>
        <translation>Das Spiel von Spieler %1 (%2) weicht an Tag %3 von dem des Gastgebers ab; sein Spielstand dieses Tages lässt sich nicht laden: %4</translation>
    </message>
    <message>
        <source>The game of player %1 (%2) differs from the host&apos;s at day %3: %4</source>
        <translation>Das Spiel von Spieler %1 (%2) weicht an Tag %3 von dem des Gastgebers ab: %4</translation>
    </message>
    <message>
        <source>The game of player %1 (%2) differs from the host&apos;s at day %3, though its save of that day equals the host&apos;s.</source>
        <translation>Das Spiel von Spieler %1 (%2) weicht an Tag %3 von dem des Gastgebers ab, obwohl sein Spielstand dieses Tages dem des Gastgebers gleicht.</translation>
    </message>
</context>
<context>
    <name>kestrova::Refusal</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>A figure is not a finite number.</source>
        <translation>Ein Wert ist keine endliche Zahl.</translation>
    </message>
    <message>
        <source>A name is not UTF-8 text, or it holds a NUL character.</source>
        <translation>Ein Name ist kein UTF-8-Text oder enthält ein NUL-Zeichen.</translation>
    </message>
    <message>
        <source>A flag is a picture file of the data folder, named alone, or an absolute path.</source>
        <translation>Eine Flagge ist eine Bilddatei des Datenordners, allein mit ihrem Namen, oder ein absoluter Pfad.</translation>
    </message>
    <message>
        <source>There is no such country.</source>
        <translation>Dieses Land gibt es nicht.</translation>
    </message>
    <message>
        <source>A country cannot give orders to itself.</source>
        <translation>Ein Land kann sich nicht selbst Befehle geben.</translation>
    </message>
    <message>
        <source>Amounts cannot be negative.</source>
        <translation>Mengen dürfen nicht negativ sein.</translation>
    </message>
    <message>
        <source>The treasury cannot pay for this.</source>
        <translation>Die Staatskasse kann das nicht bezahlen.</translation>
    </message>
    <message>
        <source>There is no such group.</source>
        <translation>Diese Gruppe gibt es nicht.</translation>
    </message>
    <message>
        <source>A figure is out of its range.</source>
        <translation>Ein Wert liegt außerhalb seines Bereichs.</translation>
    </message>
    <message>
        <source>The editor is already open.</source>
        <translation>Der Editor ist schon offen.</translation>
    </message>
    <message>
        <source>The editor is not open.</source>
        <translation>Der Editor ist nicht offen.</translation>
    </message>
    <message>
        <source>This would exceed maximum number of groups allowed!</source>
        <translation>Das wären mehr Gruppen als erlaubt!</translation>
    </message>
    <message>
        <source>You need at least one group!</source>
        <translation>Mindestens eine Gruppe muss bleiben!</translation>
    </message>
    <message>
        <source>This would exceed maximum number of politics allowed!</source>
        <translation>Das wären mehr Politiken als erlaubt!</translation>
    </message>
    <message>
        <source>You need at least one politic!</source>
        <translation>Mindestens eine Politik muss bleiben!</translation>
    </message>
    <message>
        <source>There is no such politic.</source>
        <translation>Diese Politik gibt es nicht.</translation>
    </message>
    <message>
        <source>There is no such relation.</source>
        <translation>Diese Beziehung gibt es nicht.</translation>
    </message>
    <message>
        <source>Nothing was sent: troops are still on their way there.</source>
        <translation>Nichts wurde geschickt: Es sind noch Truppen dorthin unterwegs.</translation>
    </message>
    <message>
        <source>Nothing was sent: all four troop movements are in use.</source>
        <translation>Nichts wurde geschickt: Alle vier Truppenbewegungen sind belegt.</translation>
    </message>
    <message>
        <source>Orders come from a player, 1 to 8, or from the editor.</source>
        <translation>Befehle kommen von einem Spieler (1 bis 8) oder vom Editor.</translation>
    </message>
    <message>
        <source>This order&apos;s giver does not lead that country&apos;s group.</source>
        <translation>Wer diesen Befehl gibt, führt die Gruppe dieses Landes nicht.</translation>
    </message>
    <message>
        <source>Only the editor makes this change.</source>
        <translation>Nur der Editor kann das ändern.</translation>
    </message>
    <message>
        <source>No order can be given now.</source>
        <translation>Jetzt kann kein Befehl gegeben werden.</translation>
    </message>
</context>
<context>
    <name>kestrova::ReplayBar</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>1 day a second</source>
        <translation>1 Tag pro Sekunde</translation>
    </message>
    <message>
        <source>%1 days a second</source>
        <translation>%1 Tage pro Sekunde</translation>
    </message>
    <message>
        <source>Take over from here</source>
        <translation>Ab hier übernehmen</translation>
    </message>
    <message>
        <source>Replay:</source>
        <translation>Wiederholung:</translation>
    </message>
    <message>
        <source>Day of the replay</source>
        <translation>Tag der Wiederholung</translation>
    </message>
    <message>
        <source>Replay pace</source>
        <translation>Tempo der Wiederholung</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
</context>
<context>
    <name>kestrova::StatisticsWindow</name>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Figure:</source>
        <translation>Kennzahl:</translation>
    </message>
    <message>
        <source>Point at a line to read its values.</source>
        <translation>Zeigen Sie auf eine Linie, um ihre Werte zu lesen.</translation>
    </message>
    <message>
        <source>No figures yet: the game records them at the end of every month.</source>
        <translation>Noch keine Zahlen: Das Spiel hält sie am Ende jedes Monats fest.</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1, %2 %3: %4</source>
        <translation>%1, %2 %3: %4</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>No month recorded yet.</source>
        <translation>Noch kein Monat festgehalten.</translation>
    </message>
    <message>
        <source>The groups at the end of %1 %2</source>
        <translation>Die Gruppen am Ende von %1 %2</translation>
    </message>
</context>
<context>
    <name>kestrova::SummaryWindow</name>
    <message>
        <source>War Summary</source>
        <translation>Kriegsbilanz</translation>
    </message>
    <message>
        <source>The war is over, and nobody holds the world.</source>
        <translation>Der Krieg ist vorbei, und niemand beherrscht die Welt.</translation>
    </message>
    <message>
        <source>%1 won the war.</source>
        <translation>%1 hat den Krieg gewonnen.</translation>
    </message>
    <message>
        <source>The war began on %1 and ended on %2.</source>
        <translation>Der Krieg begann am %1 und endete am %2.</translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 Jahr</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 Jahre</translation>
    </message>
    <message>
        <source>1 month</source>
        <translation>1 Monat</translation>
    </message>
    <message>
        <source>%1 months</source>
        <translation>%1 Monate</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 Tage</translation>
    </message>
    <message>
        <source>It lasted %1, %2 and %3.</source>
        <translation>Er dauerte %1, %2 und %3.</translation>
    </message>
    <message>
        <source>The game&apos;s number is not known.</source>
        <translation>Die Nummer des Spiels ist nicht bekannt.</translation>
    </message>
    <message>
        <source>This was game number %1.</source>
        <translation>Das war Spiel Nummer %1.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Nobody led a group in this war.</source>
        <translation>Niemand hat in diesem Krieg eine Gruppe geführt.</translation>
    </message>
    <message>
        <source>What mattered most to %1:</source>
        <translation>Was für %1 am meisten zählte:</translation>
    </message>
</context>
<context>
    <name>kestrova::TalkView</name>
    <message>
        <source>Say something to the other players, then press Enter</source>
        <translation>Schreiben Sie den anderen Spielern, dann Eingabetaste</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
</TS>
