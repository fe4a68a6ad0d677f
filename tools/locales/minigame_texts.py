#!/usr/bin/env python3
"""Puts the minigame window's texts into the 22 locale files (assets/Data/Locales/<Language>.json).

    minigame_texts.py            write: an id already in a file gets the text below in place, a new
                                 id goes right after "MinigameSkipped"
    minigame_texts.py --check    write nothing; fail when a file lacks one of these ids or holds
                                 another text for it (ctest minigame_texts_check)

The texts: each obstacle puzzle's explanation ("PuzzleInfo_<kind>", shown the first time a kind
opens and on the window's info button), the skip window's price ("MinigameSkip", {0} = gems), and
the "solved" banner over a won board ("MinigameSolved"), the kinds' names ("Pipes", "Difference", "Gears", "InvisiblePainting", "Ruvureduv"; the merge
game's name is kept in every language) that caption the developer test list. Only these ids are
touched.
"""

import sys

sys.dont_write_bytecode = True
import locale_files  # noqa: E402

ANCHOR = "MinigameSkipped"

IDS = ["PuzzleInfo_Pipes", "PuzzleInfo_Difference", "PuzzleInfo_Gears", "PuzzleInfo_InvisiblePainting",
       "MinigameSkip", "MinigameSolved", "Pipes", "Difference", "Gears", "InvisiblePainting", "Ruvureduv"]

# Per language: the four explanations, the skip price, the solved banner, then the names of pipes, spot the
# difference, gears and the picture puzzle.
TEXTS = {
    "English": ["Turn the pipe pieces and move the loose ones into the gaps until water runs from the start to the end.",
                "The two pictures are not the same: things are missing from one of them. Tap every difference you find.",
                "Drag the loose gears onto the pins so that the turning gear sets every goal gear moving.",
                "The numbers tell how many cells in a row or column are painted, in order. Paint the hidden picture.",
                "Skip for {0}", "Puzzle solved!", "Pipes", "Spot the difference", "Gears", "Hidden picture"],
    "Croatian": ["Okreći dijelove cijevi i premjesti slobodne u praznine dok voda ne poteče od početka do kraja.",
                 "Dvije slike nisu iste. Dodirni svaku razliku koju pronađeš.",
                 "Povuci slobodne zupčanike na klinove tako da zupčanik koji se vrti pokrene svaki ciljni zupčanik.",
                 "Brojevi govore koliko je polja u retku ili stupcu obojeno, redom. Oboji skrivenu sliku.",
                 "Preskoči za {0}", "Zagonetka riješena!", "Cijevi", "Pronađi razliku", "Zupčanici", "Skrivena slika"],
    "Czech": ["Otáčej kusy potrubí a volné přesuň do mezer, dokud voda nepoteče od začátku ke konci.",
              "Dva obrázky nejsou stejné. Klepni na každý rozdíl, který najdeš.",
              "Přetáhni volná ozubená kola na kolíky tak, aby točící se kolo roztočilo každé cílové kolo.",
              "Čísla udávají, kolik políček v řádku či sloupci je vybarveno, v pořadí. Vybarvi skrytý obrázek.",
              "Přeskočit za {0}", "Hádanka vyřešena!", "Potrubí", "Najdi rozdíly", "Ozubená kola", "Skrytý obrázek"],
    "Danish": ["Drej rørstykkerne og flyt de løse ind i hullerne, til vandet løber fra start til slut.",
               "De to billeder er ikke ens. Tryk på hver forskel, du finder.",
               "Træk de løse tandhjul op på stifterne, så det drejende hjul får hvert målhjul til at dreje.",
               "Tallene viser, hvor mange felter i en række eller kolonne der er malet, i rækkefølge. Mal det skjulte billede.",
               "Spring over for {0}", "Gåden er løst!", "Rør", "Find forskellen", "Tandhjul", "Skjult billede"],
    "Dutch": ["Draai de buisstukken en zet de losse in de gaten tot het water van begin tot eind stroomt.",
              "De twee plaatjes zijn niet gelijk. Tik op elk verschil dat je vindt.",
              "Sleep de losse tandwielen op de pinnen zodat het draaiende wiel elk doelwiel laat draaien.",
              "De getallen zeggen hoeveel vakjes in een rij of kolom gekleurd zijn, op volgorde. Kleur de verborgen tekening.",
              "Overslaan voor {0}", "Puzzel opgelost!", "Buizen", "Zoek de verschillen", "Tandwielen", "Verborgen tekening"],
    "French": ["Tourne les tuyaux et place les pièces libres dans les trous jusqu'à ce que l'eau coule du départ à l'arrivée.",
               "Les deux images ne sont pas identiques. Touche chaque différence que tu trouves.",
               "Place les engrenages libres sur les axes pour que la roue qui tourne entraîne chaque roue cible.",
               "Les nombres indiquent combien de cases d'une ligne ou d'une colonne sont peintes, dans l'ordre. Peins l'image cachée.",
               "Passer pour {0}", "Énigme résolue !", "Tuyaux", "Jeu des différences", "Engrenages", "Image cachée"],
    "German": ["Drehe die Rohrstücke und setze die losen in die Lücken, bis das Wasser vom Anfang bis zum Ende fließt.",
               "Die beiden Bilder sind nicht gleich. Tippe auf jeden Unterschied, den du findest.",
               "Ziehe die losen Zahnräder auf die Stifte, damit das drehende Rad jedes Zielrad antreibt.",
               "Die Zahlen sagen, wie viele Felder einer Zeile oder Spalte bemalt sind, der Reihe nach. Male das versteckte Bild.",
               "Überspringen für {0}", "Rätsel gelöst!", "Rohre", "Finde den Unterschied", "Zahnräder", "Verstecktes Bild"],
    "Hungarian": ["Forgasd el a csődarabokat, és tedd a szabadokat a résekbe, amíg a víz el nem folyik az elejétől a végéig.",
                  "A két kép nem egyforma. Koppints minden különbségre, amit találsz.",
                  "Húzd a szabad fogaskerekeket a csapokra, hogy a forgó kerék minden célkereket megforgasson.",
                  "A számok megmutatják, egy sorban vagy oszlopban hány mező van kifestve, sorrendben. Fesd ki a rejtett képet.",
                  "Kihagyás {0} árán", "Rejtvény megoldva!", "Csövek", "Keresd a különbséget", "Fogaskerekek", "Rejtett kép"],
    "Indonesian": ["Putar potongan pipa dan pindahkan yang lepas ke celah sampai air mengalir dari awal ke akhir.",
                   "Kedua gambar tidak sama. Ketuk setiap perbedaan yang kamu temukan.",
                   "Seret roda gigi lepas ke pasak agar roda yang berputar menggerakkan setiap roda tujuan.",
                   "Angka menunjukkan berapa kotak di baris atau kolom yang diwarnai, berurutan. Warnai gambar tersembunyi.",
                   "Lewati dengan {0}", "Teka-teki selesai!", "Pipa", "Cari perbedaan", "Roda gigi", "Gambar tersembunyi"],
    "Italian": ["Ruota i tubi e sposta quelli liberi nei vuoti finché l'acqua scorre dall'inizio alla fine.",
                "Le due immagini non sono uguali. Tocca ogni differenza che trovi.",
                "Trascina gli ingranaggi liberi sui perni così che la ruota che gira faccia girare ogni ruota obiettivo.",
                "I numeri dicono quante caselle di una riga o colonna sono dipinte, in ordine. Dipingi l'immagine nascosta.",
                "Salta per {0}", "Enigma risolto!", "Tubi", "Trova le differenze", "Ingranaggi", "Immagine nascosta"],
    "Japanese": ["パイプを回し、外れたパイプをすき間に入れて、水をスタートからゴールまで流そう。",
                 "2枚の絵はちがいます。見つけたちがいをタップしよう。",
                 "外れた歯車をピンにドラッグして、回っている歯車からゴールの歯車をすべて回そう。",
                 "数字は、その列や行でぬられているマスの数を順に示します。かくれた絵をぬろう。",
                 "{0}でスキップ", "パズルクリア！", "パイプ", "まちがいさがし", "歯車", "かくれた絵"],
    "Korean": ["파이프를 돌리고 빠진 조각을 빈칸에 넣어 물이 시작에서 끝까지 흐르게 하세요.",
               "두 그림은 같지 않아요. 찾은 차이를 모두 탭하세요.",
               "빠진 톱니바퀴를 핀에 끌어다 놓아 돌아가는 바퀴가 모든 목표 바퀴를 돌리게 하세요.",
               "숫자는 그 줄이나 칸에서 칠해진 칸의 수를 순서대로 알려 줍니다. 숨은 그림을 칠하세요.",
               "{0}(으)로 건너뛰기", "퍼즐 완료!", "파이프", "틀린 그림 찾기", "톱니바퀴", "숨은 그림"],
    "Malay": ["Putar kepingan paip dan alihkan yang longgar ke ruang kosong sehingga air mengalir dari mula ke akhir.",
              "Dua gambar itu tidak sama. Ketik setiap perbezaan yang anda jumpa.",
              "Seret gear yang longgar ke pin supaya gear yang berputar menggerakkan setiap gear sasaran.",
              "Nombor menunjukkan berapa petak dalam baris atau lajur yang diwarnakan, mengikut turutan. Warnakan gambar tersembunyi.",
              "Langkau dengan {0}", "Teka-teki selesai!", "Paip", "Cari perbezaan", "Gear", "Gambar tersembunyi"],
    "Polish": ["Obracaj elementy rury i przenoś luźne w luki, aż woda popłynie od początku do końca.",
               "Dwa obrazki nie są takie same. Dotknij każdej różnicy, którą znajdziesz.",
               "Przeciągnij luźne koła zębate na kołki, by obracające się koło poruszyło każde koło docelowe.",
               "Liczby mówią, ile pól w wierszu lub kolumnie jest zamalowanych, po kolei. Zamaluj ukryty obrazek.",
               "Pomiń za {0}", "Zagadka rozwiązana!", "Rury", "Znajdź różnice", "Koła zębate", "Ukryty obrazek"],
    "Portuguese": ["Gire os canos e coloque as peças soltas nos buracos até a água correr do início ao fim.",
                   "As duas imagens não são iguais. Toque em cada diferença que encontrar.",
                   "Arraste as engrenagens soltas para os pinos para que a roda que gira mova cada roda alvo.",
                   "Os números dizem quantas casas de uma linha ou coluna estão pintadas, em ordem. Pinte a imagem escondida.",
                   "Pular por {0}", "Enigma resolvido!", "Canos", "Jogo dos erros", "Engrenagens", "Imagem escondida"],
    "Romanian": ["Rotește bucățile de țeavă și mută-le pe cele libere în goluri până curge apa de la început la sfârșit.",
                 "Cele două imagini nu sunt la fel. Atinge fiecare diferență pe care o găsești.",
                 "Trage roțile dințate libere pe știfturi, ca roata care se învârte să pună în mișcare fiecare roată țintă.",
                 "Numerele arată câte căsuțe dintr-un rând sau o coloană sunt colorate, în ordine. Colorează imaginea ascunsă.",
                 "Sari pentru {0}", "Enigmă rezolvată!", "Țevi", "Găsește diferențele", "Roți dințate", "Imagine ascunsă"],
    "Russian": ["Поворачивайте трубы и ставьте свободные куски в пропуски, пока вода не потечёт от начала до конца.",
                "Две картинки не одинаковы. Нажмите на каждое найденное отличие.",
                "Перетащите свободные шестерёнки на оси, чтобы вращающаяся шестерёнка привела в движение все целевые.",
                "Числа показывают, сколько клеток в строке или столбце закрашено, по порядку. Закрасьте скрытую картинку.",
                "Пропустить за {0}", "Головоломка решена!", "Трубы", "Найди отличия", "Шестерёнки", "Скрытая картинка"],
    "Slovakian": ["Otáčaj kúsky potrubia a voľné presuň do medzier, kým voda nepotečie od začiatku po koniec.",
                  "Dva obrázky nie sú rovnaké. Ťukni na každý rozdiel, ktorý nájdeš.",
                  "Presuň voľné ozubené kolesá na kolíky tak, aby točiace sa koleso roztočilo každé cieľové koleso.",
                  "Čísla udávajú, koľko políčok v riadku či stĺpci je vyfarbených, v poradí. Vyfarbi skrytý obrázok.",
                  "Preskočiť za {0}", "Hádanka vyriešená!", "Potrubie", "Nájdi rozdiely", "Ozubené kolesá", "Skrytý obrázok"],
    "Spanish": ["Gira las tuberías y pon las piezas sueltas en los huecos hasta que el agua corra del inicio al final.",
                "Las dos imágenes no son iguales. Toca cada diferencia que encuentres.",
                "Arrastra los engranajes sueltos a los ejes para que la rueda que gira mueva cada rueda objetivo.",
                "Los números dicen cuántas casillas de una fila o columna están pintadas, en orden. Pinta la imagen oculta.",
                "Saltar por {0}", "¡Acertijo resuelto!", "Tuberías", "Busca las diferencias", "Engranajes", "Imagen oculta"],
    "Swedish": ["Vrid rörbitarna och flytta de lösa till luckorna tills vattnet rinner från start till mål.",
                "De två bilderna är inte likadana. Tryck på varje skillnad du hittar.",
                "Dra de lösa kugghjulen till stiften så att det snurrande hjulet får varje målhjul att snurra.",
                "Siffrorna visar hur många rutor i en rad eller kolumn som är målade, i ordning. Måla den dolda bilden.",
                "Hoppa över för {0}", "Gåtan är löst!", "Rör", "Hitta felen", "Kugghjul", "Dold bild"],
    "Turkish": ["Boru parçalarını çevir ve boştakileri boşluklara taşı; su baştan sona aksın.",
                "İki resim aynı değil. Bulduğun her farka dokun.",
                "Boştaki dişlileri pimlere sürükle; dönen dişli her hedef dişliyi döndürsün.",
                "Sayılar bir satır ya da sütunda kaç karenin boyalı olduğunu sırayla söyler. Gizli resmi boya.",
                "{0} ile geç", "Bulmaca çözüldü!", "Borular", "Farkı bul", "Dişliler", "Gizli resim"],
    "Ukrainian": ["Повертайте труби й ставте вільні шматки в пропуски, доки вода не потече від початку до кінця.",
                  "Дві картинки не однакові. Торкніться кожної знайденої відмінності.",
                  "Перетягніть вільні шестерні на осі, щоб обертова шестерня привела в рух усі цільові.",
                  "Числа показують, скільки клітинок у рядку чи стовпці зафарбовано, по черзі. Зафарбуйте приховану картинку.",
                  "Пропустити за {0}", "Головоломку розв'язано!", "Труби", "Знайди відмінності", "Шестерні", "Прихована картинка"],
}


def texts_of(language):
    """(id, text) pairs of one language, in the order they go into its file."""
    values = TEXTS[language]
    assert len(values) == len(IDS) - 1, language
    return list(zip(IDS, values + ["Ruvureduv"]))


def write(language):
    locale_files.write(language, texts_of(language), ANCHOR)


def check():
    problems = []
    found = locale_files.languages()
    for language in sorted(set(found) | set(TEXTS)):
        if language not in TEXTS:
            problems.append("%s: no minigame texts in tools/locales/minigame_texts.py" % language)
            continue
        if language not in found:
            problems.append("%s: no locale file" % language)
            continue
        table = locale_files.table(language)
        for key, text in texts_of(language):
            if table.get(key) != text:
                problems.append("%s: %s %s (run tools/locales/minigame_texts.py)" % (
                    language, key, "missing" if key not in table else "differs"))
            if key == "MinigameSkip" and "{0}" not in text:
                problems.append("%s: MinigameSkip lacks the price {0}" % language)
    for line in problems:
        print(line, file=sys.stderr)
    if problems:
        return 1
    print("minigame texts: %d ids in %d languages" % (len(IDS), len(found)))
    return 0


def main(argv):
    if "--check" in argv:
        return check()
    for language in locale_files.languages():
        if language in TEXTS:
            write(language)
    return check()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
