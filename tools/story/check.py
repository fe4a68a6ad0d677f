#!/usr/bin/env python3
"""Checks the story: the dialogue asset against the game's names and rules, and its texts in every
locale file. Exit status 1 with one line per fault; 0 and a summary line when all is well.

- the asset's dialogue names are exactly DialoguesNames of profile/Consts.h (without `none`), once each;
- start types, speakers and bubble sizes are members of their enumerations, every AfterLevel
  dialogue has a level, and the dialogues that the game asks for by role have the start type that
  role needs (quest dialogues, castle parts and completions, event castles, the castle-care prompts);
- every text id of the asset and every quest title and description id is present and not empty in
  every locale file, with the same "[User]"-style tokens as English;
- the asset is what tools/story/build.py writes from story_en.txt;
- every locale file has exactly English's ids, each once, with as many values as keys.
"""

import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import storylib  # noqa: E402

# Who starts which dialogue decides its start type: the castle scene's completion dialogues, the
# level check's before-castle dialogues and the event-castle director (tools/story/OUTLINE.md).
COMPLETION = ["QuestDialogue_44", "QuestDialogue_46", "QuestDialogue_53", "QuestDialogue_63",
              "QuestDialogue_65", "QuestDialogue_67", "QuestDialogue_48"]
BEFORE_CASTLE = ["QuestDialogue_45", "QuestDialogue_47", "QuestDialogue_54", "QuestDialogue_64",
                 "QuestDialogue_66", "QuestDialogue_68"]
ONE_OF_A_KIND = ["After5Levels", "AfterSwitchingBetweenCastle", "AfterCustomActions"]
TOKEN = re.compile(r"\{[0-9]+[^}]*\}|\{ct\}|\[[^\]]*\]")


def required_start_type(name, quest_dialogues):
    if name in quest_dialogues:
        return "PreQuestDialogue"
    if name in COMPLETION:
        return "AfterCastleCompletion"
    if name.startswith("Rivive_Castle_"):
        return "AfterCastlePartCompleted"
    if name.startswith(("CastleIntro", "CastleOutro")):
        return "EventCastleIntroOutro"
    if name == "QuestDialogue_70":
        return "EventCastleExpiration"
    if name == "QuestDialogue_69":
        return "AfterLevel"
    if name in BEFORE_CASTLE + ["QuestDialogue_71", "QuestDialogue_57", "Rivive_4", "UI_DR_Message1"]:
        # Started by name (the level check, the trophy window, tutorial steps, the daily gift):
        # a start type of their own would let the level check or a scan start them a second way.
        return "none"
    return None


def check_asset(faults):
    names = [n for n, _ in storylib.dialogue_names() if n != "none"]
    asset = json.load(open(storylib.DIALOGUES_JSON, encoding="utf-8"))
    dialogues = asset.get("dialogues", [])
    seen = {}
    for d in dialogues:
        seen[d.get("name")] = seen.get(d.get("name"), 0) + 1
    for name in names:
        if seen.get(name, 0) != 1:
            faults.append("asset: %s appears %d times" % (name, seen.get(name, 0)))
    for name in seen:
        if name not in names:
            faults.append("asset: %s is not a DialoguesNames member" % name)

    quests = json.load(open(storylib.QUESTS_JSON, encoding="utf-8"))
    by_number = dict((n, name) for name, n in storylib.dialogue_names())
    quest_dialogues = {by_number[q["dialogue"]] for q in quests["Quests"] if q.get("dialogue", 0) != 0}
    quest_dialogues |= {by_number[q["dialogueAfterFinish"]] for q in quests["Quests"]
                        if q.get("dialogueAfterFinish", 0) != 0}

    kinds = {}
    ids = []
    for d in dialogues:
        name, start = d.get("name"), d.get("startType", "none")
        if start not in storylib.START_TYPES:
            faults.append("asset: %s has start type %r" % (name, start))
        kinds.setdefault(start, []).append(name)
        level = d.get("levelNumber", -1)
        if start == "AfterLevel" and (not isinstance(level, int) or level < 1):
            faults.append("asset: AfterLevel dialogue %s has level %r" % (name, level))
        if start != "AfterLevel" and level != -1:
            faults.append("asset: %s (%s) has a level %r it never uses" % (name, start, level))
        want = required_start_type(name, quest_dialogues)
        if want is not None and start != want:
            faults.append("asset: %s must be %s, is %s" % (name, want, start))
        speeches = d.get("Speeches", [])
        if not speeches:
            faults.append("asset: %s has no lines" % name)
        for i, s in enumerate(speeches):
            for field in ("speaker", "additionalSpeaker", "mainSpeaker"):
                if s.get(field, "none") not in storylib.SPEAKERS:
                    faults.append("asset: %s line %d has %s %r" % (name, i, field, s.get(field)))
            if s.get("speaker", "none") == "none":
                faults.append("asset: %s line %d has no speaker" % (name, i))
            if s.get("speakerSize", "small") not in storylib.SPEAKER_SIZES:
                faults.append("asset: %s line %d has size %r" % (name, i, s.get("speakerSize")))
            text = s.get("text", "")
            if not text:
                faults.append("asset: %s line %d has an empty text" % (name, i))
            else:
                ids.append(storylib.ADDITIONAL_SPEECH_ID if text == "additionalSpeech" else "%s_%s" % (name, text))
        if name in storylib.LOWER_CASE_DIALOGUES:
            ids += ["%s_%s" % (name.lower(), s.get("text", "")) for s in speeches]
    for kind in ONE_OF_A_KIND:
        if len(kinds.get(kind, [])) != 1:
            faults.append("asset: %d dialogues of start type %s, the prompt needs one" % (len(kinds.get(kind, [])), kind))
    built = storylib.asset_of(storylib.read_english()[0])
    if asset != built:
        faults.append("asset: differs from what tools/story/story_en.txt gives; run tools/story/build.py")
    ids.append(storylib.ADDITIONAL_SPEECH_ID)
    return ids, len(dialogues), sum(len(d.get("Speeches", [])) for d in dialogues)


def quest_ids():
    quests = json.load(open(storylib.QUESTS_JSON, encoding="utf-8"))
    ids = ["QuestTitle_%d" % n for n in range(1, 65)]
    for q in quests["Quests"] + quests["RandomizedQuests"]:
        if q.get("Description"):
            ids.append(q["Description"])
    return ids


def check_locales(ids, faults):
    tables = {}
    for language in storylib.languages():
        path, data = storylib.load_locale(language)
        keys, values = data["Texts"]["keys"], data["Texts"]["values"]
        if data.get("Language") != language:
            faults.append("%s: Language is %r" % (language, data.get("Language")))
        if len(keys) != len(values):
            faults.append("%s: %d keys, %d values" % (language, len(keys), len(values)))
        table = {}
        for k, v in zip(keys, values):
            if k in table:
                faults.append("%s: duplicate id %s" % (language, k))
            table[k] = v
        tables[language] = table
    english = tables.get("English", {})
    for language, table in tables.items():
        for k in english:
            if k not in table:
                faults.append("%s: lost %s" % (language, k))
        for k in table:
            if k not in english:
                faults.append("%s: has %s, which English lacks" % (language, k))
        for k in ids:
            text = table.get(k)
            if not text:
                faults.append("%s: %s %s" % (language, k, "is empty" if k in table else "is missing"))
            elif k in english and sorted(TOKEN.findall(text)) != sorted(TOKEN.findall(english[k])):
                faults.append("%s: %s has tokens %s, English %s" % (
                    language, k, TOKEN.findall(text), TOKEN.findall(english[k])))
    return len(tables)


def main():
    faults = []
    ids, dialogues, lines = check_asset(faults)
    ids = list(dict.fromkeys(ids + quest_ids()))
    languages = check_locales(ids, faults)
    for fault in faults[:200]:
        print(fault)
    if faults:
        print("story check: %d faults" % len(faults))
        return 1
    print("story check: %d dialogues, %d lines, %d text ids in %d languages" % (dialogues, lines, len(ids), languages))
    return 0


if __name__ == "__main__":
    sys.exit(main())
