#!/usr/bin/env python3
"""Puts the castle world's texts into the 22 locale files (assets/Data/Locales/<Language>.json).

    castle_texts.py            write: an id already in a file gets the text below in place, a new
                               id goes right after the castle notifications' block
    castle_texts.py --check    write nothing; fail when a file lacks one of these ids or holds
                               another text for it (ctest castle_texts_check)
    castle_texts.py --ids      print every id this tool owns

The texts: the event castles' names and descriptions ("CastleName<YYMM>", "CastleDescr<YYMM>", the
months of tools/boardart/castles.py's EVENT_MONTHS, names kept in every language as the story
keeps them), the month names (the id of February is "Fabruary"), the switcher's, trophy window's,
zones' and repair pop-up's texts and the donkey hint. Only these ids are touched.
"""

import os
import sys

sys.dont_write_bytecode = True
import locale_files  # noqa: E402

sys.path.insert(0, os.path.join(locale_files.REPO, "tools", "boardart"))
from castles import EVENT_MONTHS, EVENT_THEMES  # noqa: E402

ANCHOR = "CastleNotification_2"  # new ids are inserted after this one
MONTH_IDS = ["January", "Fabruary", "March", "April", "May", "June", "July", "August", "September", "October",
             "November", "December"]
UI_IDS = ["ComingCastle", "RemainingTime", "CastleDays", "CompleteCastle", "T_43", "T_44", "Moves_restore",
          "NoMoveBonus", "UI.DER_ZoneType_Entrance", "UI.DER_ZoneType_Outer_Wall", "UI.DER_ZoneType_Residence",
          "UI.DER_ZoneType_Towers", "DonkeyMessage", "DonkeyTutorialText_3"]

# Per language: the month names (January first), the UI texts in UI_IDS order, and the event
# castles' descriptions in EVENT_MONTHS order. "RemainingTime" is followed by the time left
# ("CastleDays", or " hh:mm:ss"); "CastleDays" always counts three days or more; "Moves_restore"
# follows "+2 " or "-3 ".
TEXTS = {
    "English": dict(
        months="January|February|March|April|May|June|July|August|September|October|November|December",
        ui=["Coming soon:", "Time left: ", "{0} days", "Restore the castle before it to unlock this one!",
            "This castle needs repairs. Take a look!", "This castle is falling apart! Repair it quickly!",
            "moves in every level", "No bonus moves", "Entrance", "Outer wall", "Residence", "Towers",
            "Your donkey needs you! Tap here to look after it.",
            "Your donkey is hungry. Feed it, and it will help you in the levels!"],
        descr=["The castle of the winter festival, bright with lanterns and songs in the snow.",
               "A palace of ice that sparkles like a diamond above the frozen lake.",
               "The castle of a thousand roses, where every wall is in bloom.",
               "A green castle on the clover hills, where luck grows in the grass.",
               "The castle over the waterfalls, crowned with a rainbow after every shower.",
               "The flower castle, whose gardens wake the whole meadow in spring.",
               "The summer castle by the sea, warm in the sun from dawn to dusk.",
               "An island fort in a blue lagoon, built of coral and shells.",
               "A golden castle rising from the dunes of the southern desert.",
               "The castle of the great harvest, its barns full of golden grain.",
               "The castle of pumpkin lanterns, grinning in the autumn fog.",
               "The autumn castle, wrapped in red and golden leaves.",
               "The castle of winter chimes, whose bells ring in the new year."]),
    "German": dict(
        months="Januar|Februar|März|April|Mai|Juni|Juli|August|September|Oktober|November|Dezember",
        ui=["Demnächst:", "Verbleibende Zeit: ", "{0} Tage", "Stelle zuerst die vorige Burg wieder her!",
            "Diese Burg braucht Reparaturen. Sieh sie dir an!", "Diese Burg zerfällt! Repariere sie schnell!",
            "Züge in jedem Level", "Keine Bonuszüge", "Eingang", "Außenmauer", "Residenz", "Türme",
            "Dein Esel braucht dich! Tippe hier, um dich um ihn zu kümmern.",
            "Dein Esel hat Hunger. Füttere ihn, dann hilft er dir in den Levels!"],
        descr=["Die Burg des Winterfests, hell von Laternen und Liedern im Schnee.",
               "Ein Palast aus Eis, der über dem gefrorenen See wie ein Diamant funkelt.",
               "Die Burg der tausend Rosen, an der jede Mauer blüht.",
               "Eine grüne Burg auf den Kleehügeln, wo das Glück im Gras wächst.",
               "Die Burg über den Wasserfällen, nach jedem Schauer von einem Regenbogen gekrönt.",
               "Die Blumenburg, deren Gärten im Frühling die ganze Wiese wecken.",
               "Die Sommerburg am Meer, von früh bis spät in warmer Sonne.",
               "Eine Inselfestung in einer blauen Lagune, aus Korallen und Muscheln gebaut.",
               "Eine goldene Burg, die sich aus den Dünen der südlichen Wüste erhebt.",
               "Die Burg der großen Ernte, ihre Scheunen voll goldenem Korn.",
               "Die Burg der Kürbislaternen, die im Herbstnebel grinsen.",
               "Die Herbstburg, gehüllt in rote und goldene Blätter.",
               "Die Burg der Winterglocken, deren Läuten das neue Jahr begrüßt."]),
    "French": dict(
        months="janvier|février|mars|avril|mai|juin|juillet|août|septembre|octobre|novembre|décembre",
        ui=["Bientôt :", "Temps restant : ", "{0} jours", "Restaurez d'abord le château précédent !",
            "Ce château a besoin de réparations. Jetez un œil !",
            "Ce château tombe en ruine ! Réparez-le vite !", "coups dans chaque niveau", "Aucun coup bonus",
            "Entrée", "Mur extérieur", "Résidence", "Tours",
            "Votre âne a besoin de vous ! Touchez ici pour vous en occuper.",
            "Votre âne a faim. Nourrissez-le, et il vous aidera dans les niveaux !"],
        descr=["Le château de la fête d'hiver, illuminé de lanternes et de chants sous la neige.",
               "Un palais de glace qui scintille comme un diamant au-dessus du lac gelé.",
               "Le château aux mille roses, dont chaque mur est en fleurs.",
               "Un château vert sur les collines de trèfle, où la chance pousse dans l'herbe.",
               "Le château des cascades, couronné d'un arc-en-ciel après chaque averse.",
               "Le château des fleurs, dont les jardins réveillent toute la prairie au printemps.",
               "Le château d'été au bord de la mer, au soleil du matin au soir.",
               "Un fort sur une île d'un lagon bleu, bâti de corail et de coquillages.",
               "Un château doré qui s'élève des dunes du désert du sud.",
               "Le château de la grande moisson, aux granges pleines de blé doré.",
               "Le château des lanternes-citrouilles, qui sourient dans le brouillard d'automne.",
               "Le château d'automne, enveloppé de feuilles rouges et dorées.",
               "Le château des carillons d'hiver, dont les cloches sonnent la nouvelle année."]),
    "Spanish": dict(
        months="enero|febrero|marzo|abril|mayo|junio|julio|agosto|septiembre|octubre|noviembre|diciembre",
        ui=["Próximamente:", "Tiempo restante: ", "{0} días", "¡Restaura primero el castillo anterior!",
            "Este castillo necesita reparaciones. ¡Échale un vistazo!",
            "¡Este castillo se está derrumbando! ¡Repáralo rápido!", "movimientos en cada nivel",
            "Sin movimientos extra", "Entrada", "Muralla exterior", "Residencia", "Torres",
            "¡Tu burro te necesita! Toca aquí para cuidarlo.",
            "Tu burro tiene hambre. ¡Dale de comer y te ayudará en los niveles!"],
        descr=["El castillo de la fiesta de invierno, lleno de farolillos y canciones en la nieve.",
               "Un palacio de hielo que brilla como un diamante sobre el lago helado.",
               "El castillo de las mil rosas, donde cada muro está en flor.",
               "Un castillo verde en las colinas de tréboles, donde la suerte crece en la hierba.",
               "El castillo sobre las cascadas, coronado por un arcoíris tras cada chaparrón.",
               "El castillo de las flores, cuyos jardines despiertan toda la pradera en primavera.",
               "El castillo de verano junto al mar, bañado por el sol de la mañana a la noche.",
               "Un fuerte isleño en una laguna azul, construido con coral y conchas.",
               "Un castillo dorado que se alza entre las dunas del desierto del sur.",
               "El castillo de la gran cosecha, con los graneros llenos de trigo dorado.",
               "El castillo de los farolillos de calabaza, que sonríen en la niebla de otoño.",
               "El castillo de otoño, envuelto en hojas rojas y doradas.",
               "El castillo de las campanas de invierno, que anuncian el año nuevo."]),
    "Italian": dict(
        months="gennaio|febbraio|marzo|aprile|maggio|giugno|luglio|agosto|settembre|ottobre|novembre|dicembre",
        ui=["In arrivo:", "Tempo rimasto: ", "{0} giorni", "Prima restaura il castello precedente!",
            "Questo castello ha bisogno di riparazioni. Dai un'occhiata!",
            "Questo castello sta crollando! Riparalo in fretta!", "mosse in ogni livello", "Nessuna mossa bonus",
            "Ingresso", "Mura esterne", "Residenza", "Torri",
            "Il tuo asinello ha bisogno di te! Tocca qui per prendertene cura.",
            "Il tuo asinello ha fame. Dagli da mangiare e ti aiuterà nei livelli!"],
        descr=["Il castello della festa d'inverno, illuminato da lanterne e canti nella neve.",
               "Un palazzo di ghiaccio che brilla come un diamante sopra il lago gelato.",
               "Il castello delle mille rose, dove ogni muro è in fiore.",
               "Un castello verde sulle colline di trifoglio, dove la fortuna cresce nell'erba.",
               "Il castello sopra le cascate, coronato da un arcobaleno dopo ogni acquazzone.",
               "Il castello dei fiori, i cui giardini risvegliano tutto il prato in primavera.",
               "Il castello d'estate sul mare, al sole dall'alba al tramonto.",
               "Un forte su un'isola in una laguna azzurra, fatto di corallo e conchiglie.",
               "Un castello dorato che sorge dalle dune del deserto del sud.",
               "Il castello del grande raccolto, con i granai pieni di grano dorato.",
               "Il castello delle lanterne di zucca, che sorridono nella nebbia d'autunno.",
               "Il castello d'autunno, avvolto in foglie rosse e dorate.",
               "Il castello delle campane d'inverno, che suonano per l'anno nuovo."]),
    "Portuguese": dict(
        months="janeiro|fevereiro|março|abril|maio|junho|julho|agosto|setembro|outubro|novembro|dezembro",
        ui=["Em breve:", "Tempo restante: ", "{0} dias", "Restaure primeiro o castelo anterior!",
            "Este castelo precisa de reparos. Dê uma olhada!", "Este castelo está desmoronando! Conserte rápido!",
            "movimentos em cada nível", "Sem movimentos extras", "Entrada", "Muralha externa", "Residência",
            "Torres", "Seu burrinho precisa de você! Toque aqui para cuidar dele.",
            "Seu burrinho está com fome. Alimente-o, e ele vai ajudar você nas fases!"],
        descr=["O castelo do festival de inverno, iluminado por lanternas e canções na neve.",
               "Um palácio de gelo que brilha como um diamante sobre o lago congelado.",
               "O castelo das mil rosas, onde cada muralha está florida.",
               "Um castelo verde nas colinas de trevos, onde a sorte cresce na grama.",
               "O castelo sobre as cachoeiras, coroado por um arco-íris depois de cada chuva.",
               "O castelo das flores, cujos jardins despertam todo o prado na primavera.",
               "O castelo de verão à beira-mar, ao sol do amanhecer ao anoitecer.",
               "Um forte numa ilha de uma lagoa azul, feito de coral e conchas.",
               "Um castelo dourado que se ergue das dunas do deserto do sul.",
               "O castelo da grande colheita, com os celeiros cheios de trigo dourado.",
               "O castelo das lanternas de abóbora, sorrindo na névoa do outono.",
               "O castelo de outono, envolto em folhas vermelhas e douradas.",
               "O castelo dos sinos de inverno, que tocam para o ano novo."]),
    "Dutch": dict(
        months="januari|februari|maart|april|mei|juni|juli|augustus|september|oktober|november|december",
        ui=["Binnenkort:", "Resterende tijd: ", "{0} dagen", "Herstel eerst het vorige kasteel!",
            "Dit kasteel moet gerepareerd worden. Kijk even!", "Dit kasteel valt uit elkaar! Repareer het snel!",
            "zetten in elk level", "Geen bonuszetten", "Ingang", "Buitenmuur", "Residentie", "Torens",
            "Je ezel heeft je nodig! Tik hier om voor hem te zorgen.",
            "Je ezel heeft honger. Geef hem te eten, dan helpt hij je in de levels!"],
        descr=["Het kasteel van het winterfeest, vol lantaarns en liedjes in de sneeuw.",
               "Een paleis van ijs dat als een diamant fonkelt boven het bevroren meer.",
               "Het kasteel van duizend rozen, waar elke muur in bloei staat.",
               "Een groen kasteel op de klaverheuvels, waar geluk in het gras groeit.",
               "Het kasteel boven de watervallen, na elke bui gekroond met een regenboog.",
               "Het bloemenkasteel, waarvan de tuinen in de lente de hele weide wekken.",
               "Het zomerkasteel aan zee, van zonsopgang tot zonsondergang in de zon.",
               "Een eilandfort in een blauwe lagune, gebouwd van koraal en schelpen.",
               "Een gouden kasteel dat oprijst uit de duinen van de zuidelijke woestijn.",
               "Het kasteel van de grote oogst, met schuren vol gouden graan.",
               "Het kasteel van de pompoenlantaarns, die grijnzen in de herfstmist.",
               "Het herfstkasteel, gehuld in rode en gouden bladeren.",
               "Het kasteel van de winterklokken, die het nieuwe jaar inluiden."]),
    "Danish": dict(
        months="januar|februar|marts|april|maj|juni|juli|august|september|oktober|november|december",
        ui=["Kommer snart:", "Tid tilbage: ", "{0} dage", "Genopbyg først det forrige slot!",
            "Dette slot trænger til reparation. Tag et kig!", "Dette slot er ved at falde sammen! Reparer det hurtigt!",
            "træk i hver bane", "Ingen bonustræk", "Indgang", "Ydermur", "Residens", "Tårne",
            "Dit æsel har brug for dig! Tryk her for at passe på det.",
            "Dit æsel er sultent. Giv det mad, så hjælper det dig i banerne!"],
        descr=["Vinterfestens slot, lyst af lanterner og sang i sneen.",
               "Et palads af is, der funkler som en diamant over den frosne sø.",
               "De tusind rosers slot, hvor hver mur står i blomst.",
               "Et grønt slot på kløverbakkerne, hvor lykken gror i græsset.",
               "Slottet over vandfaldene, kronet med en regnbue efter hver byge.",
               "Blomsterslottet, hvis haver vækker hele engen om foråret.",
               "Sommerslottet ved havet, i solskin fra morgen til aften.",
               "Et øfort i en blå lagune, bygget af koraller og muslingeskaller.",
               "Et gyldent slot, der rejser sig af klitterne i den sydlige ørken.",
               "Den store høsts slot, med lader fulde af gyldent korn.",
               "Græskarlygternes slot, der griner i efterårstågen.",
               "Efterårsslottet, svøbt i røde og gyldne blade.",
               "Vinterklokkernes slot, hvis klokker ringer det nye år ind."]),
    "Swedish": dict(
        months="januari|februari|mars|april|maj|juni|juli|augusti|september|oktober|november|december",
        ui=["Kommer snart:", "Tid kvar: ", "{0} dagar", "Återställ det föregående slottet först!",
            "Det här slottet behöver repareras. Ta en titt!", "Det här slottet faller sönder! Reparera det snabbt!",
            "drag i varje nivå", "Inga bonusdrag", "Ingång", "Yttermur", "Residens", "Torn",
            "Din åsna behöver dig! Tryck här för att ta hand om den.",
            "Din åsna är hungrig. Ge den mat, så hjälper den dig i nivåerna!"],
        descr=["Vinterfestens slott, ljust av lyktor och sång i snön.",
               "Ett palats av is som gnistrar som en diamant över den frusna sjön.",
               "De tusen rosornas slott, där varje mur står i blom.",
               "Ett grönt slott på klöverkullarna, där lyckan växer i gräset.",
               "Slottet över vattenfallen, krönt av en regnbåge efter varje skur.",
               "Blomsterslottet, vars trädgårdar väcker hela ängen om våren.",
               "Sommarslottet vid havet, i solsken från gryning till skymning.",
               "Ett öfort i en blå lagun, byggt av koraller och snäckor.",
               "Ett gyllene slott som reser sig ur sanddynerna i den södra öknen.",
               "Den stora skördens slott, med lador fulla av gyllene säd.",
               "Pumpalyktornas slott, som flinar i höstdimman.",
               "Höstslottet, insvept i röda och gyllene löv.",
               "Vinterklockornas slott, vars klockor ringer in det nya året."]),
    "Polish": dict(
        months="styczeń|luty|marzec|kwiecień|maj|czerwiec|lipiec|sierpień|wrzesień|październik|listopad|grudzień",
        ui=["Wkrótce:", "Pozostały czas: ", "Dni: {0}", "Najpierw odbuduj poprzedni zamek!",
            "Ten zamek wymaga naprawy. Zajrzyj do niego!", "Ten zamek się rozpada! Napraw go szybko!",
            "ruchy w każdym poziomie", "Brak dodatkowych ruchów", "Wejście", "Mur zewnętrzny", "Rezydencja",
            "Wieże", "Twój osiołek cię potrzebuje! Dotknij tutaj, żeby się nim zająć.",
            "Twój osiołek jest głodny. Nakarm go, a pomoże ci w poziomach!"],
        descr=["Zamek zimowego festiwalu, pełen lampionów i pieśni wśród śniegu.",
               "Lodowy pałac, który lśni jak diament nad zamarzniętym jeziorem.",
               "Zamek tysiąca róż, w którym każdy mur kwitnie.",
               "Zielony zamek na koniczynowych wzgórzach, gdzie szczęście rośnie w trawie.",
               "Zamek nad wodospadami, po każdej ulewie zwieńczony tęczą.",
               "Kwiatowy zamek, którego ogrody wiosną budzą całą łąkę.",
               "Letni zamek nad morzem, w słońcu od świtu do zmierzchu.",
               "Wyspiarski fort w błękitnej lagunie, zbudowany z korali i muszli.",
               "Złoty zamek wyrastający z wydm południowej pustyni.",
               "Zamek wielkich żniw, ze stodołami pełnymi złotego zboża.",
               "Zamek dyniowych lampionów, które szczerzą się w jesiennej mgle.",
               "Jesienny zamek, otulony czerwonymi i złotymi liśćmi.",
               "Zamek zimowych dzwonów, które wydzwaniają nowy rok."]),
    "Czech": dict(
        months="leden|únor|březen|duben|květen|červen|červenec|srpen|září|říjen|listopad|prosinec",
        ui=["Již brzy:", "Zbývající čas: ", "Dní: {0}", "Nejdřív obnov předchozí hrad!",
            "Tento hrad potřebuje opravu. Podívej se na něj!", "Tento hrad se rozpadá! Rychle ho oprav!",
            "tahy v každém levelu", "Žádné bonusové tahy", "Vstup", "Vnější hradba", "Sídlo", "Věže",
            "Tvůj oslík tě potřebuje! Klepni sem a postarej se o něj.",
            "Tvůj oslík má hlad. Nakrm ho a pomůže ti v levelech!"],
        descr=["Hrad zimní slavnosti, zářící lucernami a písněmi ve sněhu.",
               "Ledový palác, který se třpytí jako diamant nad zamrzlým jezerem.",
               "Hrad tisíce růží, kde kvete každá zeď.",
               "Zelený hrad na jetelových kopcích, kde v trávě roste štěstí.",
               "Hrad nad vodopády, po každé přeháňce korunovaný duhou.",
               "Květinový hrad, jehož zahrady na jaře probouzejí celou louku.",
               "Letní hrad u moře, od úsvitu do soumraku na slunci.",
               "Ostrovní pevnost v modré laguně, postavená z korálů a mušlí.",
               "Zlatý hrad, který se zvedá z dun jižní pouště.",
               "Hrad velké sklizně se stodolami plnými zlatého obilí.",
               "Hrad dýňových lampionů, které se šklebí v podzimní mlze.",
               "Podzimní hrad zahalený do červeného a zlatého listí.",
               "Hrad zimních zvonů, které vyzvánějí nový rok."]),
    "Slovakian": dict(
        months="január|február|marec|apríl|máj|jún|júl|august|september|október|november|december",
        ui=["Už čoskoro:", "Zostávajúci čas: ", "Dní: {0}", "Najprv obnov predchádzajúci hrad!",
            "Tento hrad potrebuje opravu. Pozri sa naň!", "Tento hrad sa rozpadá! Rýchlo ho oprav!",
            "ťahy v každom leveli", "Žiadne bonusové ťahy", "Vstup", "Vonkajší múr", "Sídlo", "Veže",
            "Tvoj oslík ťa potrebuje! Ťukni sem a postaraj sa oň.",
            "Tvoj oslík je hladný. Nakŕm ho a pomôže ti v leveloch!"],
        descr=["Hrad zimnej slávnosti, žiariaci lampášmi a piesňami v snehu.",
               "Ľadový palác, ktorý sa trbliece ako diamant nad zamrznutým jazerom.",
               "Hrad tisícich ruží, kde kvitne každý múr.",
               "Zelený hrad na ďatelinových kopcoch, kde v tráve rastie šťastie.",
               "Hrad nad vodopádmi, po každej prehánke korunovaný dúhou.",
               "Kvetinový hrad, ktorého záhrady na jar prebúdzajú celú lúku.",
               "Letný hrad pri mori, od úsvitu do súmraku na slnku.",
               "Ostrovná pevnosť v modrej lagúne, postavená z koralov a mušlí.",
               "Zlatý hrad, ktorý sa dvíha z dún južnej púšte.",
               "Hrad veľkej žatvy so stodolami plnými zlatého obilia.",
               "Hrad tekvicových lampášov, ktoré sa škeria v jesennej hmle.",
               "Jesenný hrad zahalený do červeného a zlatého lístia.",
               "Hrad zimných zvonov, ktoré vyzváňajú nový rok."]),
    "Croatian": dict(
        months="siječanj|veljača|ožujak|travanj|svibanj|lipanj|srpanj|kolovoz|rujan|listopad|studeni|prosinac",
        ui=["Uskoro:", "Preostalo vrijeme: ", "Dana: {0}", "Najprije obnovi prethodni dvorac!",
            "Ovaj dvorac treba popravak. Pogledaj ga!", "Ovaj dvorac se raspada! Brzo ga popravi!",
            "poteza u svakoj razini", "Nema dodatnih poteza", "Ulaz", "Vanjski zid", "Rezidencija", "Kule",
            "Tvoj magarac te treba! Dodirni ovdje i pobrini se za njega.",
            "Tvoj magarac je gladan. Nahrani ga i pomoći će ti u razinama!"],
        descr=["Dvorac zimskog festivala, blistav od lampiona i pjesama u snijegu.",
               "Ledena palača koja svjetluca poput dijamanta nad zaleđenim jezerom.",
               "Dvorac tisuću ruža, na kojem cvjeta svaki zid.",
               "Zeleni dvorac na brežuljcima djeteline, gdje sreća raste u travi.",
               "Dvorac iznad slapova, nakon svakog pljuska okrunjen dugom.",
               "Cvjetni dvorac čiji vrtovi u proljeće bude cijelu livadu.",
               "Ljetni dvorac uz more, na suncu od zore do sumraka.",
               "Otočna utvrda u plavoj laguni, sagrađena od koralja i školjaka.",
               "Zlatni dvorac koji se uzdiže iz dina južne pustinje.",
               "Dvorac velike žetve, sa štaglovima punim zlatnog žita.",
               "Dvorac lampiona od bundeva koji se cere u jesenskoj magli.",
               "Jesenski dvorac, obavijen crvenim i zlatnim lišćem.",
               "Dvorac zimskih zvona koja zvone za novu godinu."]),
    "Hungarian": dict(
        months="január|február|március|április|május|június|július|augusztus|szeptember|október|november|december",
        ui=["Hamarosan:", "Hátralévő idő: ", "{0} nap", "Előbb állítsd helyre az előző kastélyt!",
            "Ez a kastély javításra szorul. Nézd meg!", "Ez a kastély omladozik! Javítsd meg gyorsan!",
            "lépés minden pályán", "Nincs bónuszlépés", "Bejárat", "Külső fal", "Rezidencia", "Tornyok",
            "A szamaradnak szüksége van rád! Koppints ide, és gondoskodj róla.",
            "A szamarad éhes. Etesd meg, és segít neked a pályákon!"],
        descr=["A téli ünnep kastélya, lámpásokkal és dalokkal a hóban.",
               "Jégpalota, amely gyémántként csillog a befagyott tó fölött.",
               "Az ezer rózsa kastélya, ahol minden fal virágba borul.",
               "Zöld kastély a lóherés dombokon, ahol a szerencse a fűben terem.",
               "A vízesések fölötti kastély, amelyet minden zápor után szivárvány koronáz.",
               "A virágkastély, amelynek kertjei tavasszal az egész rétet felébresztik.",
               "A nyári kastély a tengerparton, hajnaltól alkonyig napfényben.",
               "Szigeti erőd egy kék lagúnában, korallból és kagylókból építve.",
               "Aranyló kastély, amely a déli sivatag dűnéi közül emelkedik ki.",
               "A nagy aratás kastélya, pajtái tele aranyló gabonával.",
               "A töklámpások kastélya, amelyek vigyorognak az őszi ködben.",
               "Az őszi kastély, piros és arany levelekbe burkolózva.",
               "A téli harangok kastélya, amelyek az újévet köszöntik."]),
    "Romanian": dict(
        months="ianuarie|februarie|martie|aprilie|mai|iunie|iulie|august|septembrie|octombrie|noiembrie|decembrie",
        ui=["În curând:", "Timp rămas: ", "Zile: {0}", "Restaurează mai întâi castelul anterior!",
            "Acest castel are nevoie de reparații. Aruncă o privire!",
            "Acest castel se prăbușește! Repară-l repede!", "mutări în fiecare nivel", "Fără mutări bonus",
            "Intrare", "Zid exterior", "Reședință", "Turnuri",
            "Măgărușul tău are nevoie de tine! Atinge aici ca să ai grijă de el.",
            "Măgărușului tău îi e foame. Hrănește-l și te va ajuta în niveluri!"],
        descr=["Castelul festivalului de iarnă, luminat de felinare și cântece în zăpadă.",
               "Un palat de gheață care strălucește ca un diamant deasupra lacului înghețat.",
               "Castelul celor o mie de trandafiri, unde fiecare zid e în floare.",
               "Un castel verde pe dealurile cu trifoi, unde norocul crește în iarbă.",
               "Castelul de deasupra cascadelor, încununat de un curcubeu după fiecare ploaie.",
               "Castelul florilor, ale cărui grădini trezesc toată pajiștea primăvara.",
               "Castelul de vară de lângă mare, în soare din zori până în amurg.",
               "Un fort pe o insulă dintr-o lagună albastră, construit din corali și scoici.",
               "Un castel auriu care se înalță din dunele deșertului din sud.",
               "Castelul marii recolte, cu hambarele pline de grâu auriu.",
               "Castelul felinarelor din dovleci, care rânjesc în ceața de toamnă.",
               "Castelul de toamnă, învăluit în frunze roșii și aurii.",
               "Castelul clopotelor de iarnă, care vestesc anul nou."]),
    "Russian": dict(
        months="январь|февраль|март|апрель|май|июнь|июль|август|сентябрь|октябрь|ноябрь|декабрь",
        ui=["Скоро:", "Осталось: ", "Дней: {0}", "Сначала восстановите предыдущий замок!",
            "Этому замку нужен ремонт. Загляните!", "Этот замок разрушается! Скорее почините его!",
            "ходы в каждом уровне", "Без бонусных ходов", "Вход", "Внешняя стена", "Резиденция", "Башни",
            "Вашему ослику нужна помощь! Нажмите сюда, чтобы позаботиться о нём.",
            "Ваш ослик проголодался. Покормите его, и он поможет вам в уровнях!"],
        descr=["Замок зимнего праздника, сияющий фонарями и песнями среди снега.",
               "Ледяной дворец, сверкающий как алмаз над замёрзшим озером.",
               "Замок тысячи роз, где цветёт каждая стена.",
               "Зелёный замок на клеверных холмах, где удача растёт прямо в траве.",
               "Замок над водопадами, после каждого дождя увенчанный радугой.",
               "Цветочный замок, чьи сады весной пробуждают весь луг.",
               "Летний замок у моря, залитый солнцем с рассвета до заката.",
               "Островная крепость в голубой лагуне, построенная из кораллов и ракушек.",
               "Золотой замок, поднимающийся из дюн южной пустыни.",
               "Замок великой жатвы, амбары которого полны золотого зерна.",
               "Замок тыквенных фонарей, ухмыляющихся в осеннем тумане.",
               "Осенний замок, укутанный красной и золотой листвой.",
               "Замок зимних колоколов, чей звон встречает новый год."]),
    "Ukrainian": dict(
        months="січень|лютий|березень|квітень|травень|червень|липень|серпень|вересень|жовтень|листопад|грудень",
        ui=["Незабаром:", "Залишилося: ", "Днів: {0}", "Спершу відновіть попередній замок!",
            "Цей замок потребує ремонту. Погляньте!", "Цей замок руйнується! Швидше полагодьте його!",
            "ходи в кожному рівні", "Без бонусних ходів", "Вхід", "Зовнішня стіна", "Резиденція", "Вежі",
            "Вашому віслючку потрібна допомога! Торкніться тут, щоб подбати про нього.",
            "Ваш віслючок зголоднів. Погодуйте його, і він допоможе вам у рівнях!"],
        descr=["Замок зимового свята, що сяє ліхтарями й піснями серед снігу.",
               "Крижаний палац, що виблискує, мов діамант, над замерзлим озером.",
               "Замок тисячі троянд, де квітне кожна стіна.",
               "Зелений замок на конюшинових пагорбах, де удача росте просто в траві.",
               "Замок над водоспадами, після кожної зливи увінчаний веселкою.",
               "Квітковий замок, чиї сади навесні пробуджують увесь луг.",
               "Літній замок біля моря, залитий сонцем від світанку до заходу.",
               "Острівна фортеця в блакитній лагуні, збудована з коралів і мушель.",
               "Золотий замок, що здіймається з дюн південної пустелі.",
               "Замок великих жнив, комори якого повні золотого зерна.",
               "Замок гарбузових ліхтарів, що посміхаються в осінньому тумані.",
               "Осінній замок, закутаний у червоне й золоте листя.",
               "Замок зимових дзвонів, чий передзвін зустрічає новий рік."]),
    "Turkish": dict(
        months="Ocak|Şubat|Mart|Nisan|Mayıs|Haziran|Temmuz|Ağustos|Eylül|Ekim|Kasım|Aralık",
        ui=["Çok yakında:", "Kalan süre: ", "{0} gün", "Önce bir önceki kaleyi onar!",
            "Bu kalenin onarıma ihtiyacı var. Bir göz at!", "Bu kale yıkılıyor! Hemen onar!",
            "hamle, her bölümde", "Bonus hamle yok", "Giriş", "Dış sur", "Konut", "Kuleler",
            "Eşeğinin sana ihtiyacı var! Ona bakmak için buraya dokun.",
            "Eşeğin acıktı. Onu besle, bölümlerde sana yardım etsin!"],
        descr=["Kış şenliğinin kalesi; karın içinde fenerler ve şarkılarla parlıyor.",
               "Donmuş gölün üstünde bir elmas gibi parıldayan buzdan bir saray.",
               "Her duvarı çiçek açan bin gülün kalesi.",
               "Yoncalı tepelerde, şansın çimenlerde büyüdüğü yeşil bir kale.",
               "Şelalelerin üstündeki kale; her sağanaktan sonra bir gökkuşağıyla taçlanır.",
               "Bahçeleri baharda bütün çayırı uyandıran çiçek kalesi.",
               "Deniz kıyısındaki yaz kalesi; sabahtan akşama güneşte.",
               "Mavi bir lagündeki ada kalesi, mercan ve deniz kabuklarından yapılmış.",
               "Güney çölünün kum tepelerinden yükselen altın bir kale.",
               "Ambarları altın buğdayla dolu büyük hasat kalesi.",
               "Sonbahar sisinde sırıtan balkabağı fenerlerinin kalesi.",
               "Kırmızı ve altın yapraklara bürünmüş sonbahar kalesi.",
               "Çanları yeni yılı karşılayan kış çanlarının kalesi."]),
    "Indonesian": dict(
        months="Januari|Februari|Maret|April|Mei|Juni|Juli|Agustus|September|Oktober|November|Desember",
        ui=["Segera hadir:", "Sisa waktu: ", "{0} hari", "Pulihkan dulu kastil sebelumnya!",
            "Kastil ini perlu diperbaiki. Coba lihat!", "Kastil ini mulai runtuh! Cepat perbaiki!",
            "langkah di setiap level", "Tidak ada langkah bonus", "Pintu masuk", "Tembok luar", "Kediaman",
            "Menara", "Keledaimu membutuhkanmu! Ketuk di sini untuk merawatnya.",
            "Keledaimu lapar. Beri dia makan, dan dia akan membantumu di level!"],
        descr=["Kastil festival musim dingin, terang oleh lentera dan nyanyian di tengah salju.",
               "Istana es yang berkilau seperti berlian di atas danau beku.",
               "Kastil seribu mawar, tempat setiap temboknya berbunga.",
               "Kastil hijau di bukit semanggi, tempat keberuntungan tumbuh di rerumputan.",
               "Kastil di atas air terjun, bermahkota pelangi setiap kali hujan reda.",
               "Kastil bunga, yang tamannya membangunkan seluruh padang di musim semi.",
               "Kastil musim panas di tepi laut, bermandikan matahari dari fajar hingga senja.",
               "Benteng pulau di laguna biru, dibangun dari karang dan kerang.",
               "Kastil keemasan yang menjulang dari bukit pasir gurun selatan.",
               "Kastil panen raya, dengan lumbung penuh gandum keemasan.",
               "Kastil lentera labu, yang menyeringai di kabut musim gugur.",
               "Kastil musim gugur, terbungkus daun merah dan keemasan.",
               "Kastil lonceng musim dingin, yang dentangnya menyambut tahun baru."]),
    "Malay": dict(
        months="Januari|Februari|Mac|April|Mei|Jun|Julai|Ogos|September|Oktober|November|Disember",
        ui=["Akan datang:", "Baki masa: ", "{0} hari", "Pulihkan istana sebelumnya dahulu!",
            "Istana ini perlu dibaiki. Lihatlah!", "Istana ini hampir runtuh! Baikinya segera!",
            "langkah dalam setiap tahap", "Tiada langkah bonus", "Pintu masuk", "Tembok luar", "Kediaman",
            "Menara", "Keldai anda memerlukan anda! Ketik di sini untuk menjaganya.",
            "Keldai anda lapar. Berilah ia makan, dan ia akan membantu anda dalam tahap!"],
        descr=["Istana pesta musim sejuk, terang dengan tanglung dan lagu di dalam salji.",
               "Istana ais yang berkilau seperti berlian di atas tasik beku.",
               "Istana seribu mawar, tempat setiap temboknya berbunga.",
               "Istana hijau di bukit semanggi, tempat tuah tumbuh di rumput.",
               "Istana di atas air terjun, bermahkotakan pelangi selepas setiap hujan.",
               "Istana bunga, yang tamannya membangunkan seluruh padang pada musim bunga.",
               "Istana musim panas di tepi laut, disinari matahari dari subuh hingga senja.",
               "Kubu pulau di lagun biru, dibina daripada batu karang dan kulit kerang.",
               "Istana keemasan yang menjulang dari bukit pasir gurun selatan.",
               "Istana tuaian besar, dengan jelapang penuh bijirin keemasan.",
               "Istana tanglung labu, yang menyeringai dalam kabus musim luruh.",
               "Istana musim luruh, diselubungi daun merah dan keemasan.",
               "Istana loceng musim sejuk, yang bunyinya menyambut tahun baharu."]),
    "Japanese": dict(
        months="1月|2月|3月|4月|5月|6月|7月|8月|9月|10月|11月|12月",
        ui=["近日登場：", "残り時間：", "{0}日", "先に前のお城を修復しよう！",
            "このお城は修理が必要です。見てみよう！", "このお城が崩れかけています！急いで修理しよう！",
            "手（各レベル）", "ボーナス手数なし", "入口", "外壁", "居館", "塔",
            "ロバがあなたを待っています！ここをタップしてお世話しよう。",
            "ロバがお腹をすかせています。エサをあげると、レベルで助けてくれます！"],
        descr=["冬祭りのお城。雪の中、ランタンと歌で明るく輝きます。",
               "凍った湖の上でダイヤモンドのようにきらめく氷の宮殿。",
               "千本のバラのお城。どの壁にも花が咲いています。",
               "クローバーの丘に立つ緑のお城。草の中に幸運が育ちます。",
               "滝の上のお城。にわか雨のあとには必ず虹がかかります。",
               "花のお城。春になると、その庭が野原じゅうを目覚めさせます。",
               "海辺の夏のお城。朝から夕方まで日差しを浴びています。",
               "青いラグーンに浮かぶ島の砦。サンゴと貝殻でできています。",
               "南の砂漠の砂丘からそびえ立つ黄金のお城。",
               "大収穫のお城。納屋は黄金の穀物でいっぱいです。",
               "カボチャのランタンのお城。秋の霧の中でにやりと笑っています。",
               "赤と金色の葉に包まれた秋のお城。",
               "冬の鐘のお城。その鐘の音が新しい年を告げます。"]),
    "Korean": dict(
        months="1월|2월|3월|4월|5월|6월|7월|8월|9월|10월|11월|12월",
        ui=["곧 등장:", "남은 시간: ", "{0}일", "먼저 이전 성을 복원하세요!",
            "이 성은 수리가 필요해요. 한번 살펴보세요!", "이 성이 무너지고 있어요! 어서 수리하세요!",
            "이동 (모든 레벨)", "보너스 이동 없음", "입구", "외벽", "거처", "탑",
            "당나귀가 당신을 찾고 있어요! 여기를 눌러 돌봐 주세요.",
            "당나귀가 배고파요. 먹이를 주면 레벨에서 도와줄 거예요!"],
        descr=["겨울 축제의 성. 눈 속에서 등불과 노래로 환하게 빛나요.",
               "얼어붙은 호수 위에서 다이아몬드처럼 반짝이는 얼음 궁전.",
               "천 송이 장미의 성. 모든 성벽에 꽃이 피어 있어요.",
               "클로버 언덕 위의 초록 성. 풀밭에서 행운이 자라요.",
               "폭포 위의 성. 소나기가 지나가면 늘 무지개가 걸려요.",
               "꽃의 성. 봄이 오면 그 정원이 온 들판을 깨워요.",
               "바닷가의 여름 성. 아침부터 저녁까지 햇살을 받아요.",
               "푸른 석호에 있는 섬 요새. 산호와 조개껍데기로 지었어요.",
               "남쪽 사막의 모래 언덕에서 솟아오른 황금빛 성.",
               "대풍년의 성. 곳간마다 황금빛 곡식이 가득해요.",
               "호박 등불의 성. 가을 안개 속에서 씩 웃고 있어요.",
               "붉고 노란 잎에 둘러싸인 가을의 성.",
               "겨울 종의 성. 그 종소리가 새해를 알려요."]),
}


def capitalised(word):
    return word[:1].upper() + word[1:]


def texts_of(language):
    """(id, text) pairs of one language, in the order they go into its file."""
    t = TEXTS[language]
    months = t["months"].split("|")
    assert len(months) == 12 and len(t["ui"]) == len(UI_IDS) and len(t["descr"]) == len(EVENT_MONTHS), language
    pairs = [(i, capitalised(m)) for i, m in zip(MONTH_IDS, months)]
    pairs += list(zip(UI_IDS, t["ui"]))
    for month, descr in zip(EVENT_MONTHS, t["descr"]):
        pairs.append(("CastleName" + month, EVENT_THEMES[month]["name"]))
        pairs.append(("CastleDescr" + month, descr))
    return pairs


def write(language):
    locale_files.write(language, texts_of(language), ANCHOR)


def check():
    problems = []
    found = locale_files.languages()
    for language in sorted(set(found) | set(TEXTS)):
        if language not in TEXTS:
            problems.append("%s: no castle texts in tools/locales/castle_texts.py" % language)
            continue
        if language not in found:
            problems.append("%s: no locale file" % language)
            continue
        table = locale_files.table(language)
        for key, text in texts_of(language):
            if table.get(key) != text:
                problems.append("%s: %s %s (run tools/locales/castle_texts.py)" % (
                    language, key, "missing" if key not in table else "differs"))
    for line in problems:
        print(line, file=sys.stderr)
    if problems:
        return 1
    print("castle texts: %d ids in %d languages" % (len(texts_of("English")), len(found)))
    return 0


def main(argv):
    if "--ids" in argv:
        for key, _ in texts_of("English"):
            print(key)
        return 0
    if "--check" in argv:
        return check()
    for language in locale_files.languages():
        if language in TEXTS:
            write(language)
    return check()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
