<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AlertList</name>
    <message>
        <source>One of my countries attacked</source>
        <translation>Un de mes pays attaqué</translation>
    </message>
    <message>
        <source>Resistance in one of my countries</source>
        <translation>Résistance dans un de mes pays</translation>
    </message>
    <message>
        <source>One of my countries conquered</source>
        <translation>Un de mes pays conquis</translation>
    </message>
    <message>
        <source>One of my countries liberated</source>
        <translation>Un de mes pays libéré</translation>
    </message>
    <message>
        <source>Revolution in one of my countries</source>
        <translation>Révolution dans un de mes pays</translation>
    </message>
    <message>
        <source>Nuclear strike on one of my countries</source>
        <translation>Frappe nucléaire sur un de mes pays</translation>
    </message>
    <message>
        <source>My attack won</source>
        <translation>Mon attaque a réussi</translation>
    </message>
    <message>
        <source>My attack lost</source>
        <translation>Mon attaque a échoué</translation>
    </message>
    <message>
        <source>A group eliminated</source>
        <translation>Un groupe éliminé</translation>
    </message>
    <message>
        <source>End of the game</source>
        <translation>Fin de la partie</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>Dismiss all</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>Alerts: %1</source>
        <translation>Alertes : %1</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Alerts: %1, following %2</source>
        <translation>Alertes : %1, suivant %2</translation>
    </message>
</context>
<context>
    <name>BuyWindow</name>
    <message>
        <source>Costs %1; BUY needs a treasury above that; it holds %2</source>
        <translation>Coût : %1 ; ACHETER demande un trésor supérieur ; il contient %2</translation>
    </message>
    <message>
        <source>Treasury: %1</source>
        <translation>Trésor : %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>ACHETER</translation>
    </message>
    <message>
        <source>x %1 = %2</source>
        <translation>x %1 = %2</translation>
    </message>
    <message>
        <source>Total in mio. $: %1</source>
        <translation>Total en M$ : %1</translation>
    </message>
</context>
<context>
    <name>ColorWindow</name>
    <message>
        <source>normal colour vision</source>
        <translation>une vision normale des couleurs</translation>
    </message>
    <message>
        <source>protanopes</source>
        <translation>les protanopes</translation>
    </message>
    <message>
        <source>deuteranopes</source>
        <translation>les deutéranopes</translation>
    </message>
    <message>
        <source>tritanopes</source>
        <translation>les tritanopes</translation>
    </message>
    <message>
        <source>Hard to tell from %1 for %2 (%3 apart, %4 wanted)</source>
        <translation>Difficile à distinguer de %1 pour %2 (écart %3, %4 voulu)</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>V</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Change active group&apos;s color</source>
        <translation>Changer la couleur du groupe actif</translation>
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
        <translation>Chars %1</translation>
    </message>
    <message>
        <source>Marine %1</source>
        <translation>Marine %1</translation>
    </message>
    <message>
        <source>Airforce %1</source>
        <translation>Aviation %1</translation>
    </message>
    <message>
        <source>DCA %1</source>
        <translation>DCA %1</translation>
    </message>
    <message>
        <source>Missile %1</source>
        <translation>Missiles %1</translation>
    </message>
    <message>
        <source>Nuke %1</source>
        <translation>Bombes A %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>no group</source>
        <translation>aucun groupe</translation>
    </message>
    <message>
        <source>no politic</source>
        <translation>aucune politique</translation>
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
        <translation>Armée : %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>No enemy troops</source>
        <translation>Aucune troupe ennemie</translation>
    </message>
    <message>
        <source>Enemy troops: %1</source>
        <translation>Troupes ennemies : %1</translation>
    </message>
    <message>
        <source>At war</source>
        <translation>En guerre</translation>
    </message>
    <message>
        <source>At peace</source>
        <translation>En paix</translation>
    </message>
    <message>
        <source>, occupied</source>
        <translation>, occupé</translation>
    </message>
    <message>
        <source>, occupied (of %1)</source>
        <translation>, occupé (pays de %1)</translation>
    </message>
    <message>
        <source>no troops</source>
        <translation>aucune troupe</translation>
    </message>
    <message>
        <source>Troops from %1 never arrive (%2)</source>
        <translation>Les troupes de %1 n’arrivent jamais (%2)</translation>
    </message>
    <message>
        <source>Attack from %1 never arrives (%2)</source>
        <translation>L’attaque de %1 n’arrive jamais (%2)</translation>
    </message>
    <message>
        <source>Troops from %1 arrive %2 (%3)</source>
        <translation>Les troupes de %1 arrivent le %2 (%3)</translation>
    </message>
    <message>
        <source>Attack from %1 arrives %2 (%3)</source>
        <translation>L’attaque de %1 arrive le %2 (%3)</translation>
    </message>
    <message>
        <source>  |  </source>
        <translation>  |  </translation>
    </message>
    <message>
        <source>, arrives %1</source>
        <translation>, arrive le %1</translation>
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
        <translation>Ceci est une rediffusion.</translation>
    </message>
</context>
<context>
    <name>DesktopGame</name>
    <message>
        <source>Autosave failed</source>
        <translation>L’enregistrement automatique a échoué</translation>
    </message>
    <message>
        <source>The game could not save itself for the new year:
%1

Play goes on; save the game yourself to keep it.</source>
        <translation>La partie n’a pas pu s’enregistrer pour la nouvelle année :
%1

Le jeu continue ; enregistrez la partie vous-même pour la garder.</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Date : %1</translation>
    </message>
    <message>
        <source>Playing with: %1</source>
        <translation>Joué avec : %1</translation>
    </message>
    <message>
        <source>Nobody plays this game yet: choose a side.</source>
        <translation>Personne ne joue encore cette partie : choisissez un camp.</translation>
    </message>
    <message>
        <source>This game cannot be replayed:</source>
        <translation>Cette partie ne peut pas être rejouée :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>This game&apos;s record begins where it was saved (an older Kestrova saved it): there is nothing to replay.</source>
        <translation>L&apos;enregistrement de cette partie commence là où elle a été sauvegardée (par un Kestrova plus ancien) : il n&apos;y a rien à rejouer.</translation>
    </message>
    <message>
        <source>This game was recorded by Kestrova %1; this is %2. Its replay may differ.</source>
        <translation>Cette partie a été enregistrée par Kestrova %1 ; celui-ci est %2. Sa rediffusion peut différer.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>Rejouer</translation>
    </message>
    <message>
        <source>%1 - replay</source>
        <translation>%1 - rediffusion</translation>
    </message>
    <message>
        <source>Close the editor first: a game in the editor cannot be watched.</source>
        <translation>Fermez d&apos;abord l&apos;éditeur : une partie dans l&apos;éditeur ne peut pas être regardée.</translation>
    </message>
    <message>
        <source>This game is over. Start a new game or load one to watch the computer play it.</source>
        <translation>Cette partie est terminée. Commencez une nouvelle partie ou chargez-en une pour regarder l&apos;ordinateur la jouer.</translation>
    </message>
    <message>
        <source>Leave your group to the computer and watch the game go on without you?</source>
        <translation>Laisser votre groupe à l&apos;ordinateur et regarder la partie continuer sans vous ?</translation>
    </message>
    <message>
        <source>Watch</source>
        <translation>Regarder</translation>
    </message>
    <message>
        <source>This is a network game: leave it first (Game &gt; Leave Network Game).</source>
        <translation>C&apos;est une partie en réseau : quittez-la d&apos;abord (Partie &gt; Quitter la partie en réseau).</translation>
    </message>
    <message>
        <source>The game cannot be hosted: %1</source>
        <translation>La partie ne peut pas être hébergée : %1</translation>
    </message>
    <message>
        <source>Startup process... please wait.</source>
        <translation>Démarrage en cours... un instant.</translation>
    </message>
    <message>
        <source>Crash it!</source>
        <translation>Tout casser !</translation>
    </message>
    <message>
        <source>The world map cannot be read, so the game cannot start:
%1</source>
        <translation>Impossible de lire la carte du monde, le jeu ne peut pas démarrer :
%1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Finding bounds on line #%1</source>
        <translation>Recherche des frontières, ligne %1</translation>
    </message>
    <message>
        <source>The world map cannot be used, so the game cannot start:
%1 %2. It must be the game&apos;s 8-bit grey frontier raster.</source>
        <translation>La carte du monde est inutilisable, le jeu ne peut pas démarrer :
%1 %2. Il faut la carte des frontières du jeu, en gris sur 8 bits.</translation>
    </message>
    <message>
        <source>Warping countries&apos; data from 1970 to 2066...</source>
        <translation>Mise à jour des pays de 1970 à 2066...</translation>
    </message>
    <message>
        <source>Hey you! Not so fast! Don&apos;t you even wish to Save Game before quitting?</source>
        <translation>Hé ! Pas si vite ! Vous ne voulez même pas enregistrer la partie avant de partir ?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Alors?</source>
        <translation>Alors ?</translation>
    </message>
    <message>
        <source>Erreur d&apos;enregistrement

%1</source>
        <translation>Erreur d&apos;enregistrement

%1</translation>
    </message>
    <message>
        <source>oops...</source>
        <translation>oups...</translation>
    </message>
    <message>
        <source>Erreur de chargement

%1</source>
        <translation>Erreur de chargement

%1</translation>
    </message>
    <message>
        <source>File name: %1</source>
        <translation>Fichier : %1</translation>
    </message>
    <message>
        <source>Daube</source>
        <translation>Daube</translation>
    </message>
</context>
<context>
    <name>DragForecast</name>
    <message>
        <source> · sends nothing</source>
        <translation> · rien ne part</translation>
    </message>
    <message>
        <source> (%1 of %2)</source>
        <translation> (%1 sur %2)</translation>
    </message>
    <message>
        <source>, %1 % would do</source>
        <translation>, %1 % suffiraient</translation>
    </message>
    <message>
        <source> · taken %1</source>
        <translation> · pris le %1</translation>
    </message>
    <message>
        <source> · held</source>
        <translation> · tient bon</translation>
    </message>
    <message>
        <source> · sent back</source>
        <translation> · renvoyées</translation>
    </message>
    <message>
        <source> · reinforces</source>
        <translation> · renforce</translation>
    </message>
    <message>
        <source> · still fighting at 180 days</source>
        <translation> · combat encore après 180 jours</translation>
    </message>
    <message>
        <source> · still on the way</source>
        <translation> · encore en route</translation>
    </message>
    <message>
        <source> · lost on the way, home falls</source>
        <translation> · perdues en route, le pays tombe</translation>
    </message>
</context>
<context>
    <name>EditGrpWindow</name>
    <message>
        <source>Oompf!</source>
        <translation>Ouf !</translation>
    </message>
    <message>
        <source>Load flag...</source>
        <translation>Charger un drapeau...</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Ordinateur</translation>
    </message>
    <message>
        <source>Player 0%1</source>
        <translation>Joueur 0%1</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Nom du groupe</translation>
    </message>
    <message>
        <source>Add Pol</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Edit Group</source>
        <translation>Modifier le groupe</translation>
    </message>
    <message>
        <source>Choose a flag file (80 x 40)</source>
        <translation>Choisir un drapeau (80 x 40)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.ppm *.xpm)</source>
        <translation>Images (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.ppm *.xpm)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>The path of this flag is too long to be kept (%1 bytes at most):
%2</source>
        <translation>Le chemin de ce drapeau est trop long pour être gardé (%1 octets au plus) :
%2</translation>
    </message>
    <message>
        <source>For some reason, I could not load bitmap named:
%1</source>
        <translation>Pour une raison inconnue, impossible de charger l&apos;image :
%1</translation>
    </message>
    <message>
        <source>oops...</source>
        <translation>oups...</translation>
    </message>
    <message>
        <source>This would exceed maximum number of politics allowed!</source>
        <translation>Ce serait plus que le nombre maximum de politiques !</translation>
    </message>
    <message>
        <source>You need at least one politic!</source>
        <translation>Il faut au moins une politique !</translation>
    </message>
    <message>
        <source>Confirm deletion of %1</source>
        <translation>Supprimer vraiment %1 ?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Go on</source>
        <translation>Continuer</translation>
    </message>
</context>
<context>
    <name>EditPolWindow</name>
    <message>
        <source>Politic Name</source>
        <translation>Nom de la politique</translation>
    </message>
    <message>
        <source>Repression level</source>
        <translation>Niveau de répression</translation>
    </message>
    <message>
        <source>Propaganda level</source>
        <translation>Niveau de propagande</translation>
    </message>
    <message>
        <source>Relation</source>
        <translation>Relation</translation>
    </message>
    <message>
        <source>Friend</source>
        <translation>Ami</translation>
    </message>
    <message>
        <source>Ennemy</source>
        <translation>Ennemi</translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation>Neutre</translation>
    </message>
    <message>
        <source>Edit Politic</source>
        <translation>Modifier la politique</translation>
    </message>
</context>
<context>
    <name>EditWindow</name>
    <message>
        <source>Oompf!</source>
        <translation>Ouf !</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>Préc.</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suiv.</translation>
    </message>
    <message>
        <source>Access sea</source>
        <translation>Accès à la mer</translation>
    </message>
    <message>
        <source>Access nukes</source>
        <translation>Accès au nucléaire</translation>
    </message>
    <message>
        <source>Auto generate army</source>
        <translation>Créer l&apos;armée automatiquement</translation>
    </message>
    <message>
        <source>Edit Country Data</source>
        <translation>Modifier le pays</translation>
    </message>
    <message>
        <source>This would exceed maximum number of groups allowed!</source>
        <translation>Ce serait plus que le nombre maximum de groupes !</translation>
    </message>
    <message>
        <source>You need at least one group!</source>
        <translation>Il faut au moins un groupe !</translation>
    </message>
    <message>
        <source>Confirm deletion of %1</source>
        <translation>Supprimer vraiment %1 ?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Go on</source>
        <translation>Continuer</translation>
    </message>
</context>
<context>
    <name>EditorView</name>
    <message>
        <source>%1: only %2..%3</source>
        <translation>%1 : seulement de %2 à %3</translation>
    </message>
    <message>
        <source>%1: no negative figures</source>
        <translation>%1 : pas de nombres négatifs</translation>
    </message>
    <message>
        <source>%1: at most %2</source>
        <translation>%1 : au plus %2</translation>
    </message>
    <message>
        <source>%1: not a number</source>
        <translation>%1 : ce n’est pas un nombre</translation>
    </message>
    <message>
        <source>%1: not a finite number</source>
        <translation>%1 : ce n’est pas un nombre fini</translation>
    </message>
    <message>
        <source>%1: stored as %2</source>
        <translation>%1 : enregistré comme %2</translation>
    </message>
    <message>
        <source>Stored otherwise: %1</source>
        <translation>Enregistré autrement : %1</translation>
    </message>
</context>
<context>
    <name>FindCountry</name>
    <message>
        <source>Find a country...</source>
        <translation>Trouver un pays…</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Could not open the help page:
%1</source>
        <translation>Impossible d&apos;ouvrir la page d&apos;aide :
%1</translation>
    </message>
    <message>
        <source>oops...</source>
        <translation>oups...</translation>
    </message>
</context>
<context>
    <name>Kestrova</name>
    <message>
        <source>January</source>
        <translation>janvier</translation>
    </message>
    <message>
        <source>February</source>
        <translation>février</translation>
    </message>
    <message>
        <source>March</source>
        <translation>mars</translation>
    </message>
    <message>
        <source>April</source>
        <translation>avril</translation>
    </message>
    <message>
        <source>May</source>
        <translation>mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>juin</translation>
    </message>
    <message>
        <source>July</source>
        <translation>juillet</translation>
    </message>
    <message>
        <source>August</source>
        <translation>août</translation>
    </message>
    <message>
        <source>September</source>
        <translation>septembre</translation>
    </message>
    <message>
        <source>October</source>
        <translation>octobre</translation>
    </message>
    <message>
        <source>November</source>
        <translation>novembre</translation>
    </message>
    <message>
        <source>December</source>
        <translation>décembre</translation>
    </message>
    <message>
        <source>Nuclear strike on %1 from %2</source>
        <translation>Frappe nucléaire sur %1 depuis %2</translation>
    </message>
    <message>
        <source>%1 held against its resistance</source>
        <translation>%1 tient face à sa résistance</translation>
    </message>
    <message>
        <source>%1 held against the attack from %2</source>
        <translation>%1 tient face à l’attaque de %2</translation>
    </message>
    <message>
        <source>QV - Editing Scenario</source>
        <translation>QV - Édition du scénario</translation>
    </message>
    <message>
        <source>QV - playing with %1</source>
        <translation>QV - joué avec %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>%1 - game %2</source>
        <translation>%1 - partie %2</translation>
    </message>
    <message>
        <source>This game was saved by a newer Kestrova (archive version %1; this one reads up to %2).</source>
        <translation>Cette partie a été enregistrée par un Kestrova plus récent (archive version %1 ; celui-ci lit jusqu’à la %2).</translation>
    </message>
    <message>
        <source>The groups&apos; flags</source>
        <translation>Les drapeaux des groupes</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Army tax %</source>
        <translation>Impôt militaire %</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Joueur</translation>
    </message>
    <message>
        <source>The group&apos;s politic</source>
        <translation>La politique du groupe</translation>
    </message>
    <message>
        <source>Relations toward the other politics</source>
        <translation>Relations avec les autres politiques</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Groupes</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Population</source>
        <translation>Population</translation>
    </message>
    <message>
        <source>Money in mio</source>
        <translation>Argent en millions</translation>
    </message>
    <message>
        <source>Birth rate (0..5)</source>
        <translation>Natalité (0..5)</translation>
    </message>
    <message>
        <source>Tech. level (0..100)</source>
        <translation>Niveau techn. (0..100)</translation>
    </message>
    <message>
        <source>PNB in $</source>
        <translation>PNB en $</translation>
    </message>
    <message>
        <source>Infantry</source>
        <translation>Infanterie</translation>
    </message>
    <message>
        <source>Tanks</source>
        <translation>Chars</translation>
    </message>
    <message>
        <source>Marine</source>
        <translation>Marine</translation>
    </message>
    <message>
        <source>Airforce</source>
        <translation>Aviation</translation>
    </message>
    <message>
        <source>DCA</source>
        <translation>DCA</translation>
    </message>
    <message>
        <source>Missile</source>
        <translation>Missiles</translation>
    </message>
    <message>
        <source>Nuke</source>
        <translation>Bombes A</translation>
    </message>
    <message>
        <source>Countries</source>
        <translation>Pays</translation>
    </message>
    <message>
        <source>The country&apos;s figures</source>
        <translation>Les chiffres du pays</translation>
    </message>
    <message>
        <source>Search the log</source>
        <translation>Chercher dans l’historique</translation>
    </message>
    <message>
        <source>Chart of the chosen figure</source>
        <translation>Graphique du chiffre choisi</translation>
    </message>
    <message>
        <source>Groups shown</source>
        <translation>Groupes affichés</translation>
    </message>
    <message>
        <source>The groups&apos; standing</source>
        <translation>Le classement des groupes</translation>
    </message>
    <message>
        <source>World map</source>
        <translation>Carte du monde</translation>
    </message>
    <message>
        <source>The countries in play; the current one is the selected country.</source>
        <translation>Les pays en jeu ; le pays courant est le pays choisi.</translation>
    </message>
    <message>
        <source>Groups to lead</source>
        <translation>Groupes à diriger</translation>
    </message>
    <message>
        <source>Choose the group you lead, then start.</source>
        <translation>Choisissez le groupe que vous dirigez, puis commencez.</translation>
    </message>
    <message>
        <source>Kestrova - watching the computer play</source>
        <translation>Kestrova - l&apos;ordinateur joue, vous regardez</translation>
    </message>
    <message>
        <source>%1 sending troops to %2</source>
        <translation>%1 envoie des troupes vers %2</translation>
    </message>
    <message>
        <source>%1 could not attack %2. Other troops are present. Back home.</source>
        <translation>%1 n&apos;a pas pu attaquer %2 : d&apos;autres troupes s&apos;y trouvent déjà. Retour au pays.</translation>
    </message>
    <message>
        <source>%1 attacked by resistance!</source>
        <translation>%1 : attaque de la résistance !</translation>
    </message>
    <message>
        <source>%1 troops reached %2</source>
        <translation>Les troupes de %1 arrivent à %2</translation>
    </message>
    <message>
        <source>%1 attacking %2</source>
        <translation>%1 attaque %2</translation>
    </message>
    <message>
        <source>Agressors retreat from %1 to %2.</source>
        <translation>Les agresseurs se retirent de %1 vers %2.</translation>
    </message>
    <message>
        <source>%1 surrenders!</source>
        <translation>%1 capitule !</translation>
    </message>
    <message>
        <source>The attackers too weak to fight %1. Troops captured</source>
        <translation>Les attaquants sont trop faibles pour combattre %1. Troupes capturées</translation>
    </message>
    <message>
        <source>%1 too weak to fight %2. Troops captured</source>
        <translation>%1 trop faible pour combattre %2. Troupes capturées</translation>
    </message>
    <message>
        <source>%1 liberated by local resistance!</source>
        <translation>La résistance locale libère %1 !</translation>
    </message>
    <message>
        <source>%1 conquered by unknown forces</source>
        <translation>Des forces inconnues conquièrent %1</translation>
    </message>
    <message>
        <source>%1 conquered by %2</source>
        <translation>%2 conquiert %1</translation>
    </message>
    <message>
        <source>Revolution in %1! New government installed!</source>
        <translation>Révolution : %1 ! Un nouveau gouvernement est en place !</translation>
    </message>
    <message>
        <source>Somebody CONQUERED THE WHOLE WORLD! GAME OVER...</source>
        <translation>Quelqu&apos;un a CONQUIS LE MONDE ENTIER ! PARTIE TERMINÉE...</translation>
    </message>
    <message>
        <source>%1 CONQUERED THE WHOLE WORLD! GAME OVER...</source>
        <translation>%1 A CONQUIS LE MONDE ENTIER ! PARTIE TERMINÉE...</translation>
    </message>
    <message>
        <source>One or several flavors of %1 have managed to convert the world to their ideology.

GAME OVER</source>
        <translation>Une ou plusieurs variantes de %1 ont réussi à convertir le monde à leur idéologie.

PARTIE TERMINÉE</translation>
    </message>
    <message>
        <source>%1 ANIHILATED!!! Members joining their occupants.</source>
        <translation>%1 ANÉANTI !!! Ses membres rejoignent leurs occupants.</translation>
    </message>
    <message>
        <source>%1&apos;s ideology destroyed with its last supporter.</source>
        <translation>L&apos;idéologie « %1 » disparaît avec son dernier partisan.</translation>
    </message>
    <message>
        <source>The window&apos;s controls</source>
        <translation>Les commandes de la fenêtre</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Yes!</source>
        <translation>Oui !</translation>
    </message>
    <message>
        <source>Country already suffers from four different attacks</source>
        <translation>Ce pays subit déjà quatre attaques différentes</translation>
    </message>
    <message>
        <source>Shame</source>
        <translation>Dommage</translation>
    </message>
    <message>
        <source>Country already under attack by another party! Your troops won&apos;t be able to attack unless the other have finished fighting...</source>
        <translation>Ce pays est déjà attaqué par un autre camp ! Vos troupes ne pourront attaquer qu&apos;une fois ce combat terminé...</translation>
    </message>
    <message>
        <source>Go on !</source>
        <translation>Allons-y !</translation>
    </message>
    <message>
        <source>Sorry...</source>
        <translation>Désolé...</translation>
    </message>
    <message>
        <source>Rule!</source>
        <translation>Régner !</translation>
    </message>
    <message>
        <source>Wow!</source>
        <translation>Incroyable !</translation>
    </message>
    <message>
        <source>not a sound saved game: %1</source>
        <translation>ce n&apos;est pas une partie enregistrée valable : %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a sound saved game: %2</source>
        <translation>« %1 » n&apos;est pas une partie enregistrée valable : %2</translation>
    </message>
    <message>
        <source>the saved game is not sound</source>
        <translation>la partie enregistrée n&apos;est pas valable</translation>
    </message>
    <message>
        <source>too short for a saved message (%1 bytes)</source>
        <translation>trop court pour une partie enregistrée (%1 octets)</translation>
    </message>
    <message>
        <source>not a Kestrova saved message (wrong magic)</source>
        <translation>ce n&apos;est pas une partie Kestrova enregistrée (signature inconnue)</translation>
    </message>
    <message>
        <source>written by a newer version of Kestrova (format %1; this one reads format %2)</source>
        <translation>écrit par une version plus récente de Kestrova (format %1 ; celle-ci lit le format %2)</translation>
    </message>
    <message>
        <source>format %1 is not one this version reads</source>
        <translation>cette version ne lit pas le format %1</translation>
    </message>
    <message>
        <source>the length does not match: %1 bytes announced, %2 present</source>
        <translation>la longueur ne correspond pas : %1 octets annoncés, %2 présents</translation>
    </message>
    <message>
        <source>the checksum does not match: the data is damaged</source>
        <translation>la somme de contrôle ne correspond pas : les données sont abîmées</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file name</source>
        <translation>« %1 » n&apos;est pas un nom de fichier</translation>
    </message>
    <message>
        <source>cannot look at &apos;%1&apos;: %2</source>
        <translation>impossible d&apos;examiner « %1 » : %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: %2</source>
        <translation>« %1 » : %2</translation>
    </message>
    <message>
        <source>cannot follow the link &apos;%1&apos;: %2</source>
        <translation>impossible de suivre le lien « %1 » : %2</translation>
    </message>
    <message>
        <source>cannot put the new file in place of &apos;%1&apos;: %2</source>
        <translation>impossible de remplacer « %1 » par le nouveau fichier : %2</translation>
    </message>
    <message>
        <source>cannot create a file in &apos;%1&apos;: there is no such folder</source>
        <translation>impossible de créer un fichier dans « %1 » : ce dossier n&apos;existe pas</translation>
    </message>
    <message>
        <source>cannot create a file in &apos;%1&apos;: %2</source>
        <translation>impossible de créer un fichier dans « %1 » : %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: a file is already being written</source>
        <translation>« %1 » : un fichier est déjà en cours d&apos;écriture</translation>
    </message>
    <message>
        <source>no file is being written</source>
        <translation>aucun fichier n&apos;est en cours d&apos;écriture</translation>
    </message>
    <message>
        <source>cannot write &apos;%1&apos;: %2</source>
        <translation>impossible d&apos;écrire « %1 » : %2</translation>
    </message>
    <message>
        <source>cannot flush &apos;%1&apos;: %2</source>
        <translation>impossible d&apos;enregistrer « %1 » sur le disque : %2</translation>
    </message>
    <message>
        <source>cannot close &apos;%1&apos;: %2</source>
        <translation>impossible de fermer « %1 » : %2</translation>
    </message>
    <message>
        <source>cannot open &apos;%1&apos;: %2</source>
        <translation>impossible d&apos;ouvrir « %1 » : %2</translation>
    </message>
    <message>
        <source>cannot read &apos;%1&apos;: %2</source>
        <translation>impossible de lire « %1 » : %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a regular file</source>
        <translation>« %1 » n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is too large (%2 bytes; at most %3)</source>
        <translation>« %1 » est trop gros (%2 octets ; %3 au plus)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is too large (more than %2 bytes)</source>
        <translation>« %1 » est trop gros (plus de %2 octets)</translation>
    </message>
    <message>
        <source>it is a folder, not a regular file</source>
        <translation>c&apos;est un dossier, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is reached through a link that names no file</source>
        <translation>on y arrive par un lien qui ne nomme aucun fichier</translation>
    </message>
    <message>
        <source>Somebody</source>
        <translation>Quelqu&apos;un</translation>
    </message>
    <message>
        <source>Do you really wish to retreat to %1?
You&apos;ll lose about 10% of your troops in this operation.</source>
        <translation>Voulez-vous vraiment vous replier sur %1 ?
Vous perdrez environ 10 % de vos troupes dans l&apos;opération.</translation>
    </message>
    <message>
        <source>a saved game</source>
        <translation>une partie enregistrée</translation>
    </message>
    <message>
        <source>&apos;%1&apos; %2; it is left as it is</source>
        <translation>« %1 » %2 ; il est laissé tel quel</translation>
    </message>
    <message>
        <source>cannot be read to see what it holds (%1)</source>
        <translation>ne peut être lu pour voir ce qu&apos;il contient (%1)</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>belongs to another user</source>
        <translation>appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>holds something other than %1</source>
        <translation>contient autre chose que %1</translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>Troops sent</source>
        <translation>Troupes envoyées</translation>
    </message>
    <message>
        <source>Attacks blocked</source>
        <translation>Attaques bloquées</translation>
    </message>
    <message>
        <source>Resistance attacks</source>
        <translation>Attaques de la résistance</translation>
    </message>
    <message>
        <source>Reinforcements</source>
        <translation>Renforts</translation>
    </message>
    <message>
        <source>Attacks</source>
        <translation>Attaques</translation>
    </message>
    <message>
        <source>Retreats</source>
        <translation>Retraites</translation>
    </message>
    <message>
        <source>Surrenders</source>
        <translation>Redditions</translation>
    </message>
    <message>
        <source>Attackers too weak</source>
        <translation>Assaillants trop faibles</translation>
    </message>
    <message>
        <source>Liberations</source>
        <translation>Libérations</translation>
    </message>
    <message>
        <source>Conquests</source>
        <translation>Conquêtes</translation>
    </message>
    <message>
        <source>Revolutions</source>
        <translation>Révolutions</translation>
    </message>
    <message>
        <source>End of the game</source>
        <translation>Fin de la partie</translation>
    </message>
    <message>
        <source>Groups eliminated</source>
        <translation>Groupes éliminés</translation>
    </message>
    <message>
        <source>Ideologies destroyed</source>
        <translation>Idéologies détruites</translation>
    </message>
    <message>
        <source>Nuclear strikes</source>
        <translation>Frappes nucléaires</translation>
    </message>
    <message>
        <source>Attacks repelled</source>
        <translation>Attaques repoussées</translation>
    </message>
    <message>
        <source>%1 %2, %3</source>
        <translation>%2 %1 %3</translation>
    </message>
    <message>
        <source>All kinds</source>
        <translation>Tous les genres</translation>
    </message>
    <message>
        <source>My group</source>
        <translation>Mon groupe</translation>
    </message>
    <message>
        <source>Selected country</source>
        <translation>Pays choisi</translation>
    </message>
    <message>
        <source>Search the log</source>
        <translation>Chercher dans l’historique</translation>
    </message>
    <message>
        <source>%1 %2, %3</source>
        <comment>the first of a month</comment>
        <translation>1er %1 %3</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Fit the World</source>
        <translation>Le monde entier</translation>
    </message>
    <message>
        <source>Actual Size (1:1)</source>
        <translation>Taille réelle (1:1)</translation>
    </message>
    <message>
        <source>Pan Left</source>
        <translation>Vers la gauche</translation>
    </message>
    <message>
        <source>Pan Right</source>
        <translation>Vers la droite</translation>
    </message>
    <message>
        <source>Pan Up</source>
        <translation>Vers le haut</translation>
    </message>
    <message>
        <source>Pan Down</source>
        <translation>Vers le bas</translation>
    </message>
    <message>
        <source>Find Country...</source>
        <translation>Trouver un pays…</translation>
    </message>
    <message>
        <source>Show Minimap</source>
        <translation>Afficher la mini-carte</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>Alertes</translation>
    </message>
</context>
<context>
    <name>ManualFolder</name>
    <message>
        <source>%1 is not a page of the manual.</source>
        <translation>%1 n’est pas une page du manuel.</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>Impossible de lire %1.</translation>
    </message>
</context>
<context>
    <name>MapView</name>
    <message>
        <source>Map display</source>
        <translation>Affichage de la carte</translation>
    </message>
    <message>
        <source>The display rasters do not fit the map; it is drawn from the game&apos;s raster.</source>
        <translation>Les images d’affichage ne correspondent pas à la carte ; elle est dessinée à partir de l’image du jeu.</translation>
    </message>
    <message>
        <source>Game paused</source>
        <translation>Partie en pause</translation>
    </message>
</context>
<context>
    <name>Minimap</name>
    <message>
        <source>The whole world: click or drag to move the map there</source>
        <translation>Le monde entier : cliquez ou faites glisser pour y déplacer la carte</translation>
    </message>
</context>
<context>
    <name>NetReason</name>
    <message>
        <source>wrong password</source>
        <translation>mot de passe erroné</translation>
    </message>
    <message>
        <source>that token holds no seat of this game</source>
        <translation>ce jeton ne correspond à aucune place de cette partie</translation>
    </message>
    <message>
        <source>that seat&apos;s player is still in the game</source>
        <translation>le joueur de cette place est encore dans la partie</translation>
    </message>
    <message>
        <source>this game has begun: only its players come back</source>
        <translation>cette partie a commencé : seuls ses joueurs peuvent revenir</translation>
    </message>
    <message>
        <source>every place in this game is taken</source>
        <translation>toutes les places de cette partie sont prises</translation>
    </message>
    <message>
        <source>the game has begun</source>
        <translation>la partie a commencé</translation>
    </message>
    <message>
        <source>there is no such player</source>
        <translation>ce joueur n&apos;existe pas</translation>
    </message>
    <message>
        <source>the host does not hand out that group</source>
        <translation>l&apos;hôte ne distribue pas ce groupe</translation>
    </message>
    <message>
        <source>another player has taken that group</source>
        <translation>un autre joueur a pris ce groupe</translation>
    </message>
    <message>
        <source>not in a game</source>
        <translation>pas dans une partie</translation>
    </message>
    <message>
        <source>only the host seats the players</source>
        <translation>seul l&apos;hôte place les joueurs</translation>
    </message>
    <message>
        <source>only the host frees a seat</source>
        <translation>seul l&apos;hôte libère une place</translation>
    </message>
    <message>
        <source>that is the host&apos;s own seat</source>
        <translation>c&apos;est la place de l&apos;hôte</translation>
    </message>
    <message>
        <source>that seat&apos;s player is in the game</source>
        <translation>le joueur de cette place est dans la partie</translation>
    </message>
    <message>
        <source>only the host starts the game</source>
        <translation>seul l&apos;hôte lance la partie</translation>
    </message>
    <message>
        <source>the game has stopped</source>
        <translation>la partie s&apos;est arrêtée</translation>
    </message>
</context>
<context>
    <name>NetworkBar</name>
    <message numerus="yes">
        <source>%1: playing, %n day(s) behind</source>
        <translation>
            <numerusform>%1 : joue, %n jour de retard</numerusform>
            <numerusform>%1 : joue, %n jours de retard</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: playing</source>
        <translation>%1 : joue</translation>
    </message>
    <message numerus="yes">
        <source>%1: lagging, %n day(s) behind</source>
        <translation>
            <numerusform>%1 : à la traîne, %n jour de retard</numerusform>
            <numerusform>%1 : à la traîne, %n jours de retard</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: dropped, the computer leads</source>
        <translation>%1 : déconnecté, l&apos;ordinateur dirige</translation>
    </message>
</context>
<context>
    <name>OrderWindow</name>
    <message>
        <source>Set parameters</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Expected temperature</source>
        <translation>Température prévue</translation>
    </message>
    <message>
        <source>Cold</source>
        <translation>Froid</translation>
    </message>
    <message>
        <source>Hot</source>
        <translation>Chaud</translation>
    </message>
    <message>
        <source>Expected weather</source>
        <translation>Temps prévu</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation>Sec</translation>
    </message>
    <message>
        <source>Rainy</source>
        <translation>Pluvieux</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>For some reason, I could not load bitmap named:
%1</source>
        <translation>Pour une raison inconnue, impossible de charger l&apos;image :
%1</translation>
    </message>
    <message>
        <source>oops...</source>
        <translation>oups...</translation>
    </message>
</context>
<context>
    <name>ReplaySession</name>
    <message>
        <source>The replay cannot start again: %1</source>
        <translation>La rediffusion ne peut pas recommencer : %1</translation>
    </message>
    <message>
        <source>The replay reached the saved game.</source>
        <translation>La rediffusion a atteint la partie sauvegardée.</translation>
    </message>
    <message>
        <source>The replay differs from the saved game: %1</source>
        <translation>La rediffusion diffère de la partie sauvegardée : %1</translation>
    </message>
    <message>
        <source>The replay differs from the saved game.</source>
        <translation>La rediffusion diffère de la partie sauvegardée.</translation>
    </message>
    <message>
        <source>First off on %1.</source>
        <translation>Premier écart : %1.</translation>
    </message>
</context>
<context>
    <name>SavedGames</name>
    <message>
        <source>Kestrova saved games (*.%1)</source>
        <translation>Parties Kestrova (*.%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>SendForecast</name>
    <message>
        <source>What it takes</source>
        <translation>Ce qu’il faut</translation>
    </message>
    <message>
        <source>%1 inf., %2 tanks, %3 marines, %4 air., %5 miss.</source>
        <translation>%1 inf., %2 chars, %3 marines, %4 av., %5 miss.</translation>
    </message>
    <message>
        <source>, %1 dca</source>
        <translation>, %1 DCA</translation>
    </message>
    <message>
        <source>Forecast: nothing would be sent.</source>
        <translation>Prévision : rien ne partirait.</translation>
    </message>
    <message>
        <source>taken %1</source>
        <translation>pris le %1</translation>
    </message>
    <message>
        <source>held</source>
        <translation>tient bon</translation>
    </message>
    <message>
        <source>sent back</source>
        <translation>renvoyées</translation>
    </message>
    <message>
        <source>reinforces</source>
        <translation>renforce</translation>
    </message>
    <message>
        <source>still fighting at 180 days</source>
        <translation>combat encore après 180 jours</translation>
    </message>
    <message>
        <source>still on the way</source>
        <translation>encore en route</translation>
    </message>
    <message>
        <source>lost on the way</source>
        <translation>perdues en route</translation>
    </message>
    <message>
        <source>Forecast: arrives %1 · %2 (%3 of %4)</source>
        <translation>Prévision : arrivée le %1 · %2 (%3 sur %4)</translation>
    </message>
    <message>
        <source>never</source>
        <translation>jamais</translation>
    </message>
    <message>
        <source>Your losses: %1</source>
        <translation>Vos pertes : %1</translation>
    </message>
    <message>
        <source>Theirs: %1</source>
        <translation>Les leurs : %1</translation>
    </message>
    <message>
        <source>At home: %1 is lost meanwhile</source>
        <translation>Chez vous : %1 est perdu entre-temps</translation>
    </message>
    <message>
        <source>At home: %1 is attacked meanwhile</source>
        <translation>Chez vous : %1 est attaqué entre-temps</translation>
    </message>
    <message>
        <source>At home: no attack</source>
        <translation>Chez vous : aucune attaque</translation>
    </message>
    <message>
        <source>What it takes: %1 %</source>
        <translation>Ce qu’il faut : %1 %</translation>
    </message>
    <message>
        <source>What it takes: not sure in every copy</source>
        <translation>Ce qu’il faut : pas sûr dans chaque copie</translation>
    </message>
    <message>
        <source>What it takes: the whole offer does not</source>
        <translation>Ce qu’il faut : toute l’offre ne suffit pas</translation>
    </message>
</context>
<context>
    <name>SendWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Send troops to %1</source>
        <translation>Envoyer des troupes vers %1</translation>
    </message>
</context>
<context>
    <name>SpeedWindow</name>
    <message>
        <source>%1 s a day</source>
        <translation>%1 s par jour</translation>
    </message>
    <message>
        <source>1 day a step</source>
        <translation>1 jour par étape</translation>
    </message>
    <message>
        <source>%1 days a step</source>
        <translation>%1 jours par étape</translation>
    </message>
    <message>
        <source>Set game speed</source>
        <translation>Vitesse du jeu</translation>
    </message>
    <message>
        <source>How many seconds for a day?</source>
        <translation>Combien de secondes par jour ?</translation>
    </message>
    <message>
        <source>Speed up (reduces playability!)</source>
        <translation>Accélérer (moins jouable !)</translation>
    </message>
</context>
<context>
    <name>StatisticsWindow</name>
    <message>
        <source>Countries</source>
        <translation>Pays</translation>
    </message>
    <message>
        <source>Population</source>
        <translation>Population</translation>
    </message>
    <message>
        <source>Share of the world&apos;s power (%)</source>
        <translation>Part de la puissance mondiale (%)</translation>
    </message>
    <message>
        <source>Infantry</source>
        <translation>Infanterie</translation>
    </message>
    <message>
        <source>Tanks</source>
        <translation>Chars</translation>
    </message>
    <message>
        <source>Marines</source>
        <translation>Marines</translation>
    </message>
    <message>
        <source>Airforce</source>
        <translation>Aviation</translation>
    </message>
    <message>
        <source>Missiles</source>
        <translation>Missiles</translation>
    </message>
    <message>
        <source>Nukes</source>
        <translation>Bombes atomiques</translation>
    </message>
    <message>
        <source>DCA</source>
        <translation>DCA</translation>
    </message>
    <message>
        <source>Money ($)</source>
        <translation>Argent ($)</translation>
    </message>
    <message>
        <source>GNP</source>
        <translation>PNB</translation>
    </message>
    <message>
        <source>Mean technology</source>
        <translation>Technologie moyenne</translation>
    </message>
    <message>
        <source>Conquests</source>
        <translation>Conquêtes</translation>
    </message>
    <message>
        <source>Battles</source>
        <translation>Batailles</translation>
    </message>
    <message>
        <source>Revolutions</source>
        <translation>Révolutions</translation>
    </message>
    <message>
        <source>%1 billion</source>
        <translation>%1 milliards</translation>
    </message>
    <message>
        <source>%1 M</source>
        <translation>%1 M</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Groupe %1</translation>
    </message>
</context>
<context>
    <name>TroopDialog</name>
    <message>
        <source>%1: no negative amounts</source>
        <translation>%1 : pas de nombre négatif</translation>
    </message>
    <message>
        <source>%1: too large</source>
        <translation>%1 : trop grand</translation>
    </message>
    <message>
        <source>Infantry</source>
        <translation>Infanterie</translation>
    </message>
    <message>
        <source>Tanks</source>
        <translation>Chars</translation>
    </message>
    <message>
        <source>Marine</source>
        <translation>Marine</translation>
    </message>
    <message>
        <source>Airforce</source>
        <translation>Aviation</translation>
    </message>
    <message>
        <source>Missile</source>
        <translation>Missiles</translation>
    </message>
    <message>
        <source>Nukes</source>
        <translation>Bombes A</translation>
    </message>
    <message>
        <source>dca</source>
        <translation>DCA</translation>
    </message>
</context>
<context>
    <name>kestrova::AlertList</name>
    <message>
        <source>%1 attacked by %2</source>
        <translation>%1 attaqué par %2</translation>
    </message>
    <message>
        <source>Resistance fighting in %1</source>
        <translation>Combats de la résistance en %1</translation>
    </message>
    <message>
        <source>%1 lost to %2</source>
        <translation>%1 perdu au profit de %2</translation>
    </message>
    <message>
        <source>%1 liberated</source>
        <translation>%1 libéré</translation>
    </message>
    <message>
        <source>Revolution in %1</source>
        <translation>Révolution en %1</translation>
    </message>
    <message>
        <source>Nuclear strike on %1</source>
        <translation>Frappe nucléaire sur %1</translation>
    </message>
    <message>
        <source>%1 taken</source>
        <translation>%1 pris</translation>
    </message>
    <message>
        <source>Attack on %1 failed</source>
        <translation>L’attaque contre %1 a échoué</translation>
    </message>
    <message>
        <source>%1 eliminated</source>
        <translation>%1 éliminé</translation>
    </message>
    <message>
        <source>The game is over: %1 converted the world</source>
        <translation>La partie est finie : %1 a converti le monde</translation>
    </message>
    <message>
        <source>The game is over: %1 won</source>
        <translation>La partie est finie : %1 a gagné</translation>
    </message>
    <message>
        <source>The game is over</source>
        <translation>La partie est finie</translation>
    </message>
</context>
<context>
    <name>kestrova::ChooseView</name>
    <message>
        <source>Select a group first</source>
        <translation>Choisissez d’abord un groupe</translation>
    </message>
    <message>
        <source>Load Game...</source>
        <translation>Charger une partie…</translation>
    </message>
    <message>
        <source>Game number:</source>
        <translation>Numéro de partie :</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>New number</source>
        <translation>Nouveau numéro</translation>
    </message>
    <message>
        <source>Watch the Computer</source>
        <translation>Regarder l&apos;ordinateur</translation>
    </message>
    <message>
        <source>Host Network Game...</source>
        <translation>Héberger une partie en réseau…</translation>
    </message>
    <message>
        <source>Join Network Game...</source>
        <translation>Rejoindre une partie en réseau…</translation>
    </message>
</context>
<context>
    <name>kestrova::ChooseWindow</name>
    <message>
        <source>A game number is a whole number from 1 to %1.</source>
        <translation>Un numéro de partie est un nombre entier de 1 à %1.</translation>
    </message>
</context>
<context>
    <name>kestrova::ColourMenu</name>
    <message>
        <source>Colours</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <source>As Designed</source>
        <translation>Telles que prévues</translation>
    </message>
    <message>
        <source>Colour-Blind Safe</source>
        <translation>Adaptées au daltonisme</translation>
    </message>
    <message>
        <source>Me, Allies, Enemies</source>
        <translation>Moi, alliés, ennemis</translation>
    </message>
    <message>
        <source>Colours that stay apart for protan, deutan and tritan colour vision</source>
        <translation>Des couleurs qui restent distinctes pour une vision protan, deutan et tritan</translation>
    </message>
    <message>
        <source>Your group in yellow, friendly politics in blue, hostile ones in red, the neutral in grey</source>
        <translation>Votre groupe en jaune, les politiques amies en bleu, les hostiles en rouge, les neutres en gris</translation>
    </message>
    <message>
        <source>Group Patterns</source>
        <translation>Marques des groupes</translation>
    </message>
</context>
<context>
    <name>kestrova::FlagView</name>
    <message>
        <source>Start as leader of %1</source>
        <translation>Commencer à la tête de %1</translation>
    </message>
</context>
<context>
    <name>kestrova::GroupDetails</name>
    <message>
        <source>Select a flag to see its group.</source>
        <translation>Choisissez un drapeau pour voir son groupe.</translation>
    </message>
    <message>
        <source>Politic: %1</source>
        <translation>Politique : %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Countries: %1</source>
        <translation>Pays : %1</translation>
    </message>
    <message>
        <source>Population: %1</source>
        <translation>Population : %1</translation>
    </message>
    <message>
        <source>Share of the world&apos;s power: %1 %</source>
        <translation>Part de la puissance mondiale : %1 %</translation>
    </message>
</context>
<context>
    <name>kestrova::HostDialog</name>
    <message>
        <source>Host Network Game</source>
        <translation>Héberger une partie en réseau</translation>
    </message>
    <message>
        <source>Groups to hand out (one a player):</source>
        <translation>Groupes à distribuer (un par joueur) :</translation>
    </message>
    <message>
        <source>Host player</source>
        <translation>Joueur hôte</translation>
    </message>
    <message>
        <source>Your name:</source>
        <translation>Votre nom :</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>Password (optional):</source>
        <translation>Mot de passe (facultatif) :</translation>
    </message>
    <message>
        <source>any free port</source>
        <translation>n&apos;importe quel port libre</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port :</translation>
    </message>
    <message>
        <source>The players may pause and set the speed and level</source>
        <translation>Les joueurs peuvent mettre en pause et régler la vitesse et le niveau</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Héberger</translation>
    </message>
    <message>
        <source>Choose 1 to 8 groups to hand out, and give your name.</source>
        <translation>Choisissez de 1 à 8 groupes à distribuer, et donnez votre nom.</translation>
    </message>
    <message>
        <source>This saved game keeps its seats: each player comes back into theirs.</source>
        <translation>Cette partie enregistrée garde ses places : chaque joueur reprend la sienne.</translation>
    </message>
</context>
<context>
    <name>kestrova::InfoView</name>
    <message>
        <source>%1: %2 %</source>
        <translation>%1 : %2 %</translation>
    </message>
    <message>
        <source>Very cold</source>
        <translation>Très froid</translation>
    </message>
    <message>
        <source>Cold</source>
        <translation>Froid</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Frais</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Doux</translation>
    </message>
    <message>
        <source>Hot</source>
        <translation>Chaud</translation>
    </message>
    <message>
        <source>Very Dry</source>
        <translation>Très sec</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation>Sec</translation>
    </message>
    <message>
        <source>Stable</source>
        <translation>Stable</translation>
    </message>
    <message>
        <source>Rainy</source>
        <translation>Pluvieux</translation>
    </message>
    <message>
        <source>Very rainy</source>
        <translation>Très pluvieux</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Acheter</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Ordres</translation>
    </message>
    <message>
        <source>%1 (%2 %)</source>
        <translation>%1 (%2 %)</translation>
    </message>
    <message>
        <source>%1, (Computer)</source>
        <translation>%1, (ordinateur)</translation>
    </message>
    <message>
        <source>%1, (Player %2)</source>
        <translation>%1, (joueur %2)</translation>
    </message>
    <message>
        <source>Pop: %1 / starving!</source>
        <translation>Pop. : %1 / famine !</translation>
    </message>
    <message>
        <source>Pop: %1</source>
        <translation>Pop. : %1</translation>
    </message>
    <message>
        <source>Moral: %1 % / Resist: %2 %</source>
        <translation>Moral : %1 % / Résist. : %2 %</translation>
    </message>
    <message>
        <source>(war / occupied)</source>
        <translation>(guerre / occupé)</translation>
    </message>
    <message>
        <source>(war / free)</source>
        <translation>(guerre / libre)</translation>
    </message>
    <message>
        <source>(peace / occupied)</source>
        <translation>(paix / occupé)</translation>
    </message>
    <message>
        <source>(peace / free)</source>
        <translation>(paix / libre)</translation>
    </message>
    <message>
        <source>$ %1 mio. / Tax: %2 %</source>
        <translation>Trésor : %1 M$ / Impôt : %2 %</translation>
    </message>
    <message>
        <source>Agric: %1 % / Indus: %2 %</source>
        <translation>Agric. : %1 % / Indus. : %2 %</translation>
    </message>
    <message>
        <source>Tech level: %1 % (%2 %)</source>
        <translation>Technologie : %1 % (%2 %)</translation>
    </message>
    <message>
        <source>Infantry: %1 (%2)</source>
        <translation>Infanterie : %1 (%2)</translation>
    </message>
    <message>
        <source>Tank: %1 (%2)</source>
        <translation>Chars : %1 (%2)</translation>
    </message>
    <message>
        <source>Marine: %1 (%2)</source>
        <translation>Marine : %1 (%2)</translation>
    </message>
    <message>
        <source>Airforce: %1 (%2)</source>
        <translation>Aviation : %1 (%2)</translation>
    </message>
    <message>
        <source>Missile: %1 (%2)</source>
        <translation>Missiles : %1 (%2)</translation>
    </message>
    <message>
        <source>DCA: %1 (-)</source>
        <translation>DCA : %1 (-)</translation>
    </message>
    <message>
        <source>Nuke: %1 (%2)</source>
        <translation>Bombes A : %1 (%2)</translation>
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
        <translation>En route vers %1</translation>
    </message>
    <message>
        <source>Attacking %1</source>
        <translation>Attaque %1</translation>
    </message>
    <message numerus="yes">
        <source>Moving to %1 in %n day(s)</source>
        <translation>
            <numerusform>En route vers %1, dans %n jour</numerusform>
            <numerusform>En route vers %1, dans %n jours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Attacking %1 in %n day(s)</source>
        <translation>
            <numerusform>Attaque %1 dans %n jour</numerusform>
            <numerusform>Attaque %1 dans %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>Attacked by resistance!</source>
        <translation>Attaqué par la résistance !</translation>
    </message>
    <message>
        <source>Moving from %1</source>
        <translation>En route depuis %1</translation>
    </message>
    <message>
        <source>Attacked by %1</source>
        <translation>Attaqué par %1</translation>
    </message>
</context>
<context>
    <name>kestrova::JoinDialog</name>
    <message>
        <source>Join Network Game</source>
        <translation>Rejoindre une partie en réseau</translation>
    </message>
    <message>
        <source>Host&apos;s address:</source>
        <translation>Adresse de l&apos;hôte :</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port :</translation>
    </message>
    <message>
        <source>Your name:</source>
        <translation>Votre nom :</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>Give the host&apos;s address and port, and your name.</source>
        <translation>Donnez l&apos;adresse et le port de l&apos;hôte, et votre nom.</translation>
    </message>
</context>
<context>
    <name>kestrova::LobbyWindow</name>
    <message>
        <source>Network Game Lobby</source>
        <translation>Salon de la partie en réseau</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Groupe</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Joueur</translation>
    </message>
    <message>
        <source>Take This Group</source>
        <translation>Prendre ce groupe</translation>
    </message>
    <message>
        <source>Give It Back</source>
        <translation>Le rendre</translation>
    </message>
    <message>
        <source>Seat</source>
        <translation>Placer</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Commencer</translation>
    </message>
    <message>
        <source>Give the group to:</source>
        <translation>Donner le groupe à :</translation>
    </message>
    <message>
        <source>That cannot be done: %1</source>
        <translation>C&apos;est impossible : %1</translation>
    </message>
    <message>
        <source>You host this game on port %1. The players join it, take their groups, and you start.</source>
        <translation>Vous hébergez cette partie sur le port %1. Les joueurs la rejoignent, prennent leurs groupes, et vous commencez.</translation>
    </message>
    <message>
        <source>You are player %1. Take a group; the host starts the game.</source>
        <translation>Vous êtes le joueur %1. Prenez un groupe ; l&apos;hôte commence la partie.</translation>
    </message>
    <message>
        <source>free: the computer leads it</source>
        <translation>libre : l&apos;ordinateur le dirige</translation>
    </message>
    <message>
        <source>%1 (player %2)</source>
        <translation>%1 (joueur %2)</translation>
    </message>
    <message>
        <source>the computer</source>
        <translation>l&apos;ordinateur</translation>
    </message>
    <message>
        <source>Free This Seat</source>
        <translation>Libérer cette place</translation>
    </message>
    <message>
        <source>The player who held it cannot come back into it; a newcomer may take its group.</source>
        <translation>Le joueur qui l’occupait ne pourra plus la reprendre ; un nouveau venu peut prendre son groupe.</translation>
    </message>
    <message>
        <source>%1: waiting for their player</source>
        <translation>%1 : attend son joueur</translation>
    </message>
</context>
<context>
    <name>kestrova::MainWindow</name>
    <message>
        <source>Show Tooltips</source>
        <translation>Afficher les infobulles</translation>
    </message>
    <message>
        <source>Statistics...</source>
        <translation>Statistiques…</translation>
    </message>
    <message>
        <source>War Summary...</source>
        <translation>Bilan de la guerre…</translation>
    </message>
    <message>
        <source>unknown commit</source>
        <translation>version inconnue</translation>
    </message>
    <message>
        <source>Kestrova

Version %1 (%2)

A world war on one map: %3 countries, %4 groups, one player.
Written by the Kestrova developers. Map data: Natural Earth and NOAA ETOPO5.

Kestrova is free software: you can share and change it under the GNU General Public License, version 3 or (at your option) any later version. It comes with no warranty.</source>
        <translation>Kestrova

Version %1 (%2)

Une guerre mondiale sur une seule carte : %3 pays, %4 groupes, un joueur.
Écrit par les développeurs de Kestrova. Données de la carte : Natural Earth et NOAA ETOPO5.

Kestrova est un logiciel libre : vous pouvez le partager et le modifier selon les termes de la licence publique générale GNU, version 3 ou (à votre choix) toute version ultérieure. Il est fourni sans aucune garantie.</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Bien</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>As the Desktop</source>
        <translation>Comme le bureau</translation>
    </message>
    <message>
        <source>The game speaks %1 from its next start.</source>
        <translation>Le jeu parlera %1 dès son prochain lancement.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Watch the Computer</source>
        <translation>Regarder l&apos;ordinateur</translation>
    </message>
    <message>
        <source>Replay...</source>
        <translation>Rejouer...</translation>
    </message>
    <message>
        <source>Nobody plays this game: you are watching the computer. Start a new game or load one to give orders.</source>
        <translation>Personne ne joue cette partie : vous regardez l&apos;ordinateur. Commencez une nouvelle partie ou chargez-en une pour donner des ordres.</translation>
    </message>
    <message>
        <source>Leave the game in progress and replay a saved one?</source>
        <translation>Quitter la partie en cours et rejouer une partie sauvegardée ?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Leave it</source>
        <translation>La quitter</translation>
    </message>
    <message>
        <source>Replay a Saved Game</source>
        <translation>Rejouer une partie sauvegardée</translation>
    </message>
    <message>
        <source>Show Forecast</source>
        <translation>Afficher la prévision</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Partie</translation>
    </message>
    <message>
        <source>Start a new Game</source>
        <translation>Commencer une nouvelle partie</translation>
    </message>
    <message>
        <source>Load Game</source>
        <translation>Charger une partie</translation>
    </message>
    <message>
        <source>Save Game</source>
        <translation>Enregistrer la partie</translation>
    </message>
    <message>
        <source>Set game speed</source>
        <translation>Vitesse du jeu</translation>
    </message>
    <message>
        <source>Edit Game</source>
        <translation>Modifier la partie</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Quit QVX</source>
        <translation>Quitter QVX</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Niveau</translation>
    </message>
    <message>
        <source>Easy</source>
        <translation>Facile</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Difficile</translation>
    </message>
    <message>
        <source>Really, really, really, really, really too HARD</source>
        <translation>Vraiment, vraiment, vraiment, vraiment, vraiment trop DIFFICILE</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Scenario settings</source>
        <translation>Réglages du scénario</translation>
    </message>
    <message>
        <source>Paint Mode</source>
        <translation>Mode peinture</translation>
    </message>
    <message>
        <source>Edit politics</source>
        <translation>Modifier les politiques</translation>
    </message>
    <message>
        <source>Refresh Map (Multiply)</source>
        <translation>Rafraîchir la carte (Multiply)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Don&apos;t log resistance attacks</source>
        <translation>Ne pas noter les attaques de la résistance</translation>
    </message>
    <message>
        <source>Autosave every year</source>
        <translation>Enregistrer chaque année</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Documentation...</source>
        <translation>Documentation…</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>BACK TO SELECT MODE</source>
        <translation>RETOUR AU MODE SÉLECTION</translation>
    </message>
    <message>
        <source>Paint mode</source>
        <translation>Mode peinture</translation>
    </message>
    <message>
        <source>Country panel</source>
        <translation>Panneau du pays</translation>
    </message>
    <message>
        <source>Text Size</source>
        <translation>Taille du texte</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1&#x202f;%</translation>
    </message>
    <message>
        <source>Paint the Selected Country</source>
        <translation>Peindre le pays sélectionné</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Pays</translation>
    </message>
    <message>
        <source>Next Country</source>
        <translation>Pays suivant</translation>
    </message>
    <message>
        <source>Previous Country</source>
        <translation>Pays précédent</translation>
    </message>
    <message>
        <source>Next Own Country</source>
        <translation>Mon pays suivant</translation>
    </message>
    <message>
        <source>Previous Own Country</source>
        <translation>Mon pays précédent</translation>
    </message>
    <message>
        <source>Next Alert</source>
        <translation>Alerte suivante</translation>
    </message>
    <message>
        <source>Send Troops To...</source>
        <translation>Envoyer des troupes vers...</translation>
    </message>
    <message>
        <source>Retreat To...</source>
        <translation>Se replier vers...</translation>
    </message>
    <message>
        <source>Buy Troops...</source>
        <translation>Acheter des troupes...</translation>
    </message>
    <message>
        <source>Orders...</source>
        <translation>Ordres...</translation>
    </message>
    <message>
        <source>Send troops to...</source>
        <translation>Envoyer des troupes vers...</translation>
    </message>
    <message>
        <source>Retreat to...</source>
        <translation>Se replier vers...</translation>
    </message>
    <message>
        <source>Host Network Game...</source>
        <translation>Héberger une partie en réseau…</translation>
    </message>
    <message>
        <source>Join Network Game...</source>
        <translation>Rejoindre une partie en réseau…</translation>
    </message>
    <message>
        <source>Leave Network Game</source>
        <translation>Quitter la partie en réseau</translation>
    </message>
    <message>
        <source>YOU LOSE.
Sorry but you knew it was going to be hard!</source>
        <translation>VOUS AVEZ PERDU.
Désolé, mais vous saviez que ce serait dur !</translation>
    </message>
    <message>
        <source>Exit!</source>
        <translation>Sortir !</translation>
    </message>
    <message>
        <source>Are you sure you wish to start it all again?</source>
        <translation>Voulez-vous vraiment tout recommencer ?</translation>
    </message>
    <message>
        <source>Do it</source>
        <translation>Allez</translation>
    </message>
    <message>
        <source>Leave the game in progress and load another one?</source>
        <translation>Quitter la partie en cours pour en charger une autre ?</translation>
    </message>
    <message>
        <source>Sorry, still not Implemented</source>
        <translation>Désolé, pas encore disponible</translation>
    </message>
    <message>
        <source>Oompf!</source>
        <translation>Ouf !</translation>
    </message>
</context>
<context>
    <name>kestrova::ManualWindow</name>
    <message>
        <source>Documentation in Web Browser</source>
        <translation>Documentation dans le navigateur web</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Manual page</source>
        <translation>Page du manuel</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>Find in the manual</source>
        <translation>Chercher dans le manuel</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avancer</translation>
    </message>
    <message>
        <source>First Page</source>
        <translation>Première page</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Open in Browser</source>
        <translation>Ouvrir dans le navigateur</translation>
    </message>
    <message>
        <source>The manual is not in %1.</source>
        <translation>Le manuel ne se trouve pas dans %1.</translation>
    </message>
    <message>
        <source>Opened in your web browser: %1</source>
        <translation>Ouvert dans votre navigateur web : %1</translation>
    </message>
    <message>
        <source>No web browser opened %1</source>
        <translation>Aucun navigateur web n’a ouvert %1</translation>
    </message>
    <message>
        <source>This link leads out of the manual and is not followed: %1</source>
        <translation>Ce lien sort du manuel et n’est pas suivi : %1</translation>
    </message>
    <message>
        <source>Found on another page: %1</source>
        <translation>Trouvé sur une autre page : %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not in the manual.</source>
        <translation>« %1 » ne figure pas dans le manuel.</translation>
    </message>
    <message>
        <source>Could not open the manual:
%1</source>
        <translation>Impossible d’ouvrir le manuel :
%1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
</context>
<context>
    <name>kestrova::NetSession</name>
    <message>
        <source>The host sent a message this game cannot read: %1</source>
        <translation>L&apos;hôte a envoyé un message que ce jeu ne sait pas lire : %1</translation>
    </message>
    <message>
        <source>The host closed the connection.</source>
        <translation>L&apos;hôte a fermé la connexion.</translation>
    </message>
    <message>
        <source>The host has closed the lobby.</source>
        <translation>L&apos;hôte a fermé le salon.</translation>
    </message>
    <message>
        <source>The host has left the game. It is paused here: you may save it.</source>
        <translation>L&apos;hôte a quitté la partie. Elle est en pause ici : vous pouvez l&apos;enregistrer.</translation>
    </message>
    <message>
        <source>The host cannot be reached: %1</source>
        <translation>L&apos;hôte est injoignable : %1</translation>
    </message>
    <message>
        <source>The host refused: %1</source>
        <translation>L&apos;hôte a refusé : %1</translation>
    </message>
    <message>
        <source>The host&apos;s game does not load here: %1</source>
        <translation>La partie de l&apos;hôte ne se charge pas ici : %1</translation>
    </message>
    <message>
        <source>The host&apos;s seats are not sound: %1</source>
        <translation>Les places envoyées par l&apos;hôte ne sont pas valables : %1</translation>
    </message>
    <message>
        <source>The host stopped the game at day %1: %2</source>
        <translation>L&apos;hôte a arrêté la partie au jour %1 : %2</translation>
    </message>
    <message>
        <source>This game differs from the host&apos;s at day %1.</source>
        <translation>Cette partie diffère de celle de l&apos;hôte au jour %1.</translation>
    </message>
    <message>
        <source>You have ended the network game.</source>
        <translation>Vous avez mis fin à la partie en réseau.</translation>
    </message>
    <message>
        <source>You have left the network game.</source>
        <translation>Vous avez quitté la partie en réseau.</translation>
    </message>
    <message>
        <source>The game of player %1 (%2) differs from the host&apos;s at day %3; the host cannot play its own state of that day again: %4</source>
        <translation>La partie du joueur %1 (%2) diffère de celle de l’hôte au jour %3 ; l’hôte ne peut pas rejouer son propre état de ce jour : %4</translation>
    </message>
    <message>
        <source>The game of player %1 (%2) differs from the host&apos;s at day %3; its state of that day did not come.</source>
        <translation>La partie du joueur %1 (%2) diffère de celle de l’hôte au jour %3 ; son état de ce jour n’est pas arrivé.</translation>
    </message>
    <message>
        <source>The game of player %1 (%2) differs from the host&apos;s at day %3; its save of that day does not load: %4</source>
        <translation>La partie du joueur %1 (%2) diffère de celle de l’hôte au jour %3 ; sa sauvegarde de ce jour ne se charge pas : %4</translation>
    </message>
    <message>
        <source>The game of player %1 (%2) differs from the host&apos;s at day %3: %4</source>
        <translation>La partie du joueur %1 (%2) diffère de celle de l’hôte au jour %3 : %4</translation>
    </message>
    <message>
        <source>The game of player %1 (%2) differs from the host&apos;s at day %3, though its save of that day equals the host&apos;s.</source>
        <translation>La partie du joueur %1 (%2) diffère de celle de l’hôte au jour %3, bien que sa sauvegarde de ce jour soit égale à celle de l’hôte.</translation>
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
        <translation>Un chiffre n’est pas un nombre fini.</translation>
    </message>
    <message>
        <source>A name is not UTF-8 text, or it holds a NUL character.</source>
        <translation>Un nom n’est pas un texte UTF-8, ou il contient un caractère NUL.</translation>
    </message>
    <message>
        <source>A flag is a picture file of the data folder, named alone, or an absolute path.</source>
        <translation>Un drapeau est une image du dossier des données, désignée par son seul nom, ou un chemin absolu.</translation>
    </message>
    <message>
        <source>There is no such country.</source>
        <translation>Ce pays n&apos;existe pas.</translation>
    </message>
    <message>
        <source>A country cannot give orders to itself.</source>
        <translation>Un pays ne peut pas se donner d&apos;ordre à lui-même.</translation>
    </message>
    <message>
        <source>Amounts cannot be negative.</source>
        <translation>Les quantités ne peuvent pas être négatives.</translation>
    </message>
    <message>
        <source>The treasury cannot pay for this.</source>
        <translation>Le trésor ne peut pas payer cela.</translation>
    </message>
    <message>
        <source>There is no such group.</source>
        <translation>Ce groupe n&apos;existe pas.</translation>
    </message>
    <message>
        <source>A figure is out of its range.</source>
        <translation>Une valeur sort de ses limites.</translation>
    </message>
    <message>
        <source>The editor is already open.</source>
        <translation>L&apos;éditeur est déjà ouvert.</translation>
    </message>
    <message>
        <source>The editor is not open.</source>
        <translation>L&apos;éditeur n&apos;est pas ouvert.</translation>
    </message>
    <message>
        <source>This would exceed maximum number of groups allowed!</source>
        <translation>Ce serait plus que le nombre maximum de groupes !</translation>
    </message>
    <message>
        <source>You need at least one group!</source>
        <translation>Il faut au moins un groupe !</translation>
    </message>
    <message>
        <source>This would exceed maximum number of politics allowed!</source>
        <translation>Ce serait plus que le nombre maximum de politiques !</translation>
    </message>
    <message>
        <source>You need at least one politic!</source>
        <translation>Il faut au moins une politique !</translation>
    </message>
    <message>
        <source>There is no such politic.</source>
        <translation>Cette politique n&apos;existe pas.</translation>
    </message>
    <message>
        <source>There is no such relation.</source>
        <translation>Cette relation n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Nothing was sent: troops are still on their way there.</source>
        <translation>Rien n&apos;est parti : des troupes sont encore en route vers ce pays.</translation>
    </message>
    <message>
        <source>Nothing was sent: all four troop movements are in use.</source>
        <translation>Rien n&apos;est parti : les quatre mouvements de troupes sont déjà pris.</translation>
    </message>
    <message>
        <source>Orders come from a player, 1 to 8, or from the editor.</source>
        <translation>Les ordres viennent d&apos;un joueur, de 1 à 8, ou de l&apos;éditeur.</translation>
    </message>
    <message>
        <source>This order&apos;s giver does not lead that country&apos;s group.</source>
        <translation>L&apos;auteur de cet ordre ne dirige pas le groupe de ce pays.</translation>
    </message>
    <message>
        <source>Only the editor makes this change.</source>
        <translation>Seul l&apos;éditeur peut faire ce changement.</translation>
    </message>
    <message>
        <source>No order can be given now.</source>
        <translation>Aucun ordre ne peut être donné maintenant.</translation>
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
        <translation>1 jour par seconde</translation>
    </message>
    <message>
        <source>%1 days a second</source>
        <translation>%1 jours par seconde</translation>
    </message>
    <message>
        <source>Take over from here</source>
        <translation>Reprendre d&apos;ici</translation>
    </message>
    <message>
        <source>Replay:</source>
        <translation>Rediffusion :</translation>
    </message>
    <message>
        <source>Day of the replay</source>
        <translation>Jour de la rediffusion</translation>
    </message>
    <message>
        <source>Replay pace</source>
        <translation>Vitesse de la rediffusion</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
</context>
<context>
    <name>kestrova::StatisticsWindow</name>
    <message>
        <source>Statistics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Année</translation>
    </message>
    <message>
        <source>Figure:</source>
        <translation>Chiffre :</translation>
    </message>
    <message>
        <source>Point at a line to read its values.</source>
        <translation>Pointez une ligne pour lire ses valeurs.</translation>
    </message>
    <message>
        <source>No figures yet: the game records them at the end of every month.</source>
        <translation>Pas encore de chiffres : la partie les note à la fin de chaque mois.</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1, %2 %3: %4</source>
        <translation>%1, %2 %3 : %4</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Groupe</translation>
    </message>
    <message>
        <source>No month recorded yet.</source>
        <translation>Aucun mois noté pour l’instant.</translation>
    </message>
    <message>
        <source>The groups at the end of %1 %2</source>
        <translation>Les groupes à la fin de %1 %2</translation>
    </message>
</context>
<context>
    <name>kestrova::SummaryWindow</name>
    <message>
        <source>War Summary</source>
        <translation>Bilan de la guerre</translation>
    </message>
    <message>
        <source>The war is over, and nobody holds the world.</source>
        <translation>La guerre est finie, et personne ne tient le monde.</translation>
    </message>
    <message>
        <source>%1 won the war.</source>
        <translation>%1 a gagné la guerre.</translation>
    </message>
    <message>
        <source>The war began on %1 and ended on %2.</source>
        <translation>La guerre a commencé le %1 et s’est terminée le %2.</translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 an</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 ans</translation>
    </message>
    <message>
        <source>1 month</source>
        <translation>1 mois</translation>
    </message>
    <message>
        <source>%1 months</source>
        <translation>%1 mois</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 jour</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 jours</translation>
    </message>
    <message>
        <source>It lasted %1, %2 and %3.</source>
        <translation>Elle a duré %1, %2 et %3.</translation>
    </message>
    <message>
        <source>The game&apos;s number is not known.</source>
        <translation>Le numéro de la partie n’est pas connu.</translation>
    </message>
    <message>
        <source>This was game number %1.</source>
        <translation>C’était la partie numéro %1.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Nobody led a group in this war.</source>
        <translation>Personne n’a dirigé de groupe dans cette guerre.</translation>
    </message>
    <message>
        <source>What mattered most to %1:</source>
        <translation>Ce qui a le plus compté pour %1 :</translation>
    </message>
</context>
<context>
    <name>kestrova::TalkView</name>
    <message>
        <source>Say something to the other players, then press Enter</source>
        <translation>Écrivez aux autres joueurs, puis appuyez sur Entrée</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
</context>
</TS>
