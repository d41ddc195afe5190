#!/usr/bin/env python3
"""Writes data/ptable.dat, Zelmora's element table, and cross-checks every number in it.

What goes into the table:
  * Mass: the IUPAC/CIAAW 2021 abridged standard atomic weight; for the elements whose weight
    is an interval, IUPAC's conventional value; for the elements without a standard atomic
    weight, the mass number of the longest-lived isotope (IUPAC's bracketed value).
  * Isotopes: the natural isotopes with their AME2020 atomic masses and IUPAC representative
    abundances in percent; none for elements that have no natural isotopic composition.
  * One line per element H..Og in Z order, then D (deuterium) for deuterated solvents.

The weights, names and the representative compositions of the interval elements are held
below; isotope masses and the other compositions are read from the Debian packages named in
tools/README-ptable.md, and every value is checked against at least one other, independent
table. Any disagreement that is not one of the known, explained revisions stops the run.

Standard library only. Usage (paths from the unpacked .deb files, see the README):
  tools/make_ptable.py --ame2020 .../periodictable/mass.py (python3-periodictable 2.0.2)
                       --nist .../qcelemental/data/nist_2011_atomic_weights.py
                       --openms .../openms/CHEMISTRY/Elements.xml
                       --old-periodictable .../periodictable/mass.py (python3-periodictable 1.6.0)
                       --chemistry-isotope .../perl5/Chemistry/Isotope.pm
                       [-o data/ptable.dat]
"""

import argparse
import ast
import re
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal, ROUND_HALF_UP

# ---------------------------------------------------------------------------------------------
# Symbols and English names (IUPAC spelling: aluminium, caesium, sulfur), Z = 1..118.
ELEMENTS = """
H Hydrogen He Helium Li Lithium Be Beryllium B Boron C Carbon N Nitrogen O Oxygen F Fluorine
Ne Neon Na Sodium Mg Magnesium Al Aluminium Si Silicon P Phosphorus S Sulfur Cl Chlorine
Ar Argon K Potassium Ca Calcium Sc Scandium Ti Titanium V Vanadium Cr Chromium Mn Manganese
Fe Iron Co Cobalt Ni Nickel Cu Copper Zn Zinc Ga Gallium Ge Germanium As Arsenic Se Selenium
Br Bromine Kr Krypton Rb Rubidium Sr Strontium Y Yttrium Zr Zirconium Nb Niobium
Mo Molybdenum Tc Technetium Ru Ruthenium Rh Rhodium Pd Palladium Ag Silver Cd Cadmium
In Indium Sn Tin Sb Antimony Te Tellurium I Iodine Xe Xenon Cs Caesium Ba Barium
La Lanthanum Ce Cerium Pr Praseodymium Nd Neodymium Pm Promethium Sm Samarium Eu Europium
Gd Gadolinium Tb Terbium Dy Dysprosium Ho Holmium Er Erbium Tm Thulium Yb Ytterbium
Lu Lutetium Hf Hafnium Ta Tantalum W Tungsten Re Rhenium Os Osmium Ir Iridium Pt Platinum
Au Gold Hg Mercury Tl Thallium Pb Lead Bi Bismuth Po Polonium At Astatine Rn Radon
Fr Francium Ra Radium Ac Actinium Th Thorium Pa Protactinium U Uranium Np Neptunium
Pu Plutonium Am Americium Cm Curium Bk Berkelium Cf Californium Es Einsteinium Fm Fermium
Md Mendelevium No Nobelium Lr Lawrencium Rf Rutherfordium Db Dubnium Sg Seaborgium
Bh Bohrium Hs Hassium Mt Meitnerium Ds Darmstadtium Rg Roentgenium Cn Copernicium
Nh Nihonium Fl Flerovium Mc Moscovium Lv Livermorium Ts Tennessine Og Oganesson
""".split()
SYMBOLS = ELEMENTS[0::2]
NAMES = ELEMENTS[1::2]
Z_OF = {s: z for z, s in enumerate(SYMBOLS, start=1)}

# American spellings that other tables use for the same element.
NAME_VARIANTS = {"Aluminium": {"Aluminum"}, "Caesium": {"Cesium"}, "Sulfur": {"Sulphur"}}

# ---------------------------------------------------------------------------------------------
# IUPAC 2021 abridged standard atomic weights (Prohaska et al., Pure Appl. Chem. 94 (2022)
# 573; IUPAC periodic table of 4 May 2022), as printed there. Interval elements carry the
# conventional value.
WEIGHTS_2021 = """
H 1.0080 He 4.0026 Li 6.94 Be 9.0122 B 10.81 C 12.011 N 14.007 O 15.999 F 18.998 Ne 20.180
Na 22.990 Mg 24.305 Al 26.982 Si 28.085 P 30.974 S 32.06 Cl 35.45 Ar 39.95 K 39.098
Ca 40.078 Sc 44.956 Ti 47.867 V 50.942 Cr 51.996 Mn 54.938 Fe 55.845 Co 58.933 Ni 58.693
Cu 63.546 Zn 65.38 Ga 69.723 Ge 72.630 As 74.922 Se 78.971 Br 79.904 Kr 83.798 Rb 85.468
Sr 87.62 Y 88.906 Zr 91.224 Nb 92.906 Mo 95.95 Ru 101.07 Rh 102.91 Pd 106.42 Ag 107.87
Cd 112.41 In 114.82 Sn 118.71 Sb 121.76 Te 127.60 I 126.90 Xe 131.29 Cs 132.91 Ba 137.33
La 138.91 Ce 140.12 Pr 140.91 Nd 144.24 Sm 150.36 Eu 151.96 Gd 157.25 Tb 158.93 Dy 162.50
Ho 164.93 Er 167.26 Tm 168.93 Yb 173.05 Lu 174.97 Hf 178.49 Ta 180.95 W 183.84 Re 186.21
Os 190.23 Ir 192.22 Pt 195.08 Au 196.97 Hg 200.59 Tl 204.38 Pb 207.2 Bi 208.98 Th 232.04
Pa 231.04 U 238.03
""".split()
WEIGHTS_2021 = dict(zip(WEIGHTS_2021[0::2], WEIGHTS_2021[1::2]))

# The elements whose standard atomic weight IUPAC gives as an interval [low, high] since
# 2009-2011, and its bounds; the table's Mass is the conventional value inside it.
WEIGHT_INTERVALS = {
    "H": ("1.00784", "1.00811"), "Li": ("6.938", "6.997"), "B": ("10.806", "10.821"),
    "C": ("12.0096", "12.0116"), "N": ("14.00643", "14.00728"), "O": ("15.99903", "15.99977"),
    "Mg": ("24.304", "24.307"), "Si": ("28.084", "28.086"), "S": ("32.059", "32.076"),
    "Cl": ("35.446", "35.457"), "Ar": ("39.792", "39.963"), "Br": ("79.901", "79.907"),
    "Tl": ("204.382", "204.385"), "Pb": ("206.14", "207.94"),
}

# Elements without a standard atomic weight: the mass number of the isotope with the longest
# known half-life (NUBASE2020), which is what IUPAC prints in brackets. Tc 97 (4.21 Myr)
# narrowly outlives Tc 98 (4.2 Myr); older tables print [98]. Lr 266 (11 h) outlives Lr 262.
# Hs 269 is the longest-lived confirmed hassium isotope.
MASS_NUMBERS = {
    "Tc": 97, "Pm": 145, "Po": 209, "At": 210, "Rn": 222, "Fr": 223, "Ra": 226, "Ac": 227,
    "Np": 237, "Pu": 244, "Am": 243, "Cm": 247, "Bk": 247, "Cf": 251, "Es": 252, "Fm": 257,
    "Md": 258, "No": 259, "Lr": 266, "Rf": 267, "Db": 268, "Sg": 269, "Bh": 270, "Hs": 269,
    "Mt": 278, "Ds": 281, "Rg": 282, "Cn": 285, "Nh": 286, "Fl": 289, "Mc": 290, "Lv": 293,
    "Ts": 294, "Og": 294,
}

# Representative isotopic compositions (percent) for the interval elements, for which CIAAW's
# current tables give only ranges: the IUPAC values of Berglund & Wieser, Isotopic
# compositions of the elements 2009, Pure Appl. Chem. 83 (2011) 397 (the ones NIST SRD 144
# lists). Each must lie inside the 2021 range.
REPRESENTATIVE_INTERVAL = {
    "H": {1: "99.9885", 2: "0.0115"},
    "Li": {6: "7.59", 7: "92.41"},
    "B": {10: "19.9", 11: "80.1"},
    "C": {12: "98.93", 13: "1.07"},
    "N": {14: "99.636", 15: "0.364"},
    "O": {16: "99.757", 17: "0.038", 18: "0.205"},
    "Mg": {24: "78.99", 25: "10.00", 26: "11.01"},
    "Si": {28: "92.223", 29: "4.685", 30: "3.092"},
    "S": {32: "94.99", 33: "0.75", 34: "4.25", 36: "0.01"},
    "Cl": {35: "75.76", 37: "24.24"},
    "Ar": {36: "0.3336", 38: "0.0629", 40: "99.6035"},
    "Br": {79: "50.69", 81: "49.31"},
    "Tl": {203: "29.52", 205: "70.48"},
    "Pb": {204: "1.4", 206: "24.1", 207: "22.1", 208: "52.4"},
}

# 36S 0.01(1) % was rounded to one digit by IUPAC: it lies inside the 2021 range
# [0.0129, 0.0187] % only within its own uncertainty.
RANGE_SLACK = {("S", 36): Decimal("0.005")}

# Compositions that IUPAC has revised since the 1997 tables that periodictable 1.6.0 and
# Chemistry::Isotope carry (and that OpenMS mostly still has): here the newer value is used and
# a difference from those tables is expected. What confirms the newer composition instead is
# that, with the AME2020 masses, it gives back the 2021 standard atomic weight (checked below,
# against the weight table above, within the weight's uncertainty).
REVISED_COMPOSITIONS = {
    "He": "CIAAW gives 3He 0.0002(2) % for the very variable terrestrial helium",
    "N": "IUPAC 2009 representative 99.636/0.364 (1997: 99.632/0.368)",
    "Si": "IUPAC 2009 representative 92.223/4.685/3.092",
    "S": "IUPAC 2009 representative 94.99/0.75/4.25/0.01",
    "Cl": "IUPAC 2009 representative 75.76/24.24 (1997: 75.78/24.22)",
    "Ar": "IUPAC 2009 atmospheric argon, 40Ar 99.6035",
    "Cu": "69.15/30.85 (1997: 69.17/30.83)",
    "Zn": "new measurements behind the weight 65.38",
    "Ge": "new measurements behind the weight 72.630",
    "Se": "new measurements behind the weight 78.971",
    "Kr": "atmospheric krypton, remeasured",
    "Mo": "new measurements behind the weight 95.95",
    "Cd": "new measurements behind the weight 112.414",
    "In": "113In 4.281 % (1997: 4.29)",
    "Xe": "atmospheric xenon, remeasured",
    "La": "138La 0.08881 %, given to more digits",
    "Nd": "given to more digits",
    "Dy": "remeasured",
    "Er": "remeasured",
    "Yb": "new measurements behind the weight 173.045",
    "Lu": "175Lu 97.401 % (1997: 97.41)",
    "Hf": "new measurements behind the weight 178.486; normalised, see below",
    "Ir": "191Ir 37.23 %, given to more digits",
    "Pt": "remeasured",
    "Hg": "new measurements behind the weight 200.592",
    "Th": "230Th 0.02 % is part of the representative composition behind the weight 232.0377",
    "U": "234U 0.0054, 235U 0.7204, 238U 99.2742 (1997: 0.0055/0.7200/99.2745)",
}

# OpenMS's Elements.xml leaves out some elements and isotopes and has a few values rounded or
# mistyped (58Ni 68.0169, 181Ta 100.00, Si 92.21/4.67/3.10); for these elements it is not used
# as a check, and periodictable 1.6.0 and Chemistry::Isotope confirm the values.
OPENMS_GAPS = {"Ne", "Ni", "Rb", "Zr", "Te", "Ba", "Eu", "Tb", "Ho", "Tm", "Ta", "Os", "Pa"}

# Isotope masses: the AME2020 value is used. The NIST SRD 144 masses (AME2016 basis) and the
# AME1995 masses of Chemistry::Isotope must agree within these bounds (daltons); among the
# natural isotopes the largest AME2016 -> AME2020 changes are 102Pd (3.0e-5 u) and 190Pt
# (2.0e-5 u).
MASS_TOLERANCE_NIST = Decimal("4e-5")
MASS_TOLERANCE_AME1995 = Decimal("1e-4")

# Deuterium, written after oganesson.
DEUTERIUM = ("D", "Deuterium")

HEADER = ("Symbol Mass Name IsotopeMass Abundance% IsotopeMass Abundance% ... "
          "(IUPAC 2021 abridged weights; AME2020 isotope masses; IUPAC representative "
          "isotopic compositions; see tools/README-ptable.md)")


class Failures:
    def __init__(self):
        self.items = []

    def add(self, text):
        self.items.append(text)


# ---------------------------------------------------------------------------------------------
# Readers of the source files.

def _block(text, name):
    match = re.search(name + r' = """\\\n(.*?)"""', text, re.S)
    if not match:
        raise SystemExit(f"no {name} table found")
    return match.group(1).rstrip("\n").rstrip("\\")


def _value(text):
    """'1.0078250319000(100)' -> '1.0078250319000'; '[0.1,0.2]' -> None."""
    text = text.strip().rstrip("#")
    if text.startswith("["):
        return None
    return text.split("(")[0]


def read_periodictable(path):
    """periodictable's mass.py: isotope masses, element weights and isotopic compositions.

    Returns (masses {(z, A): str}, old abundances {(z, A): str}, weights {z: str or None},
    compositions {z: {A: [fields]}}) - weights and compositions only where the file has them.
    """
    text = open(path, encoding="iso-8859-15").read()
    name = "isotope_mass" if 'isotope_mass = """' in text else "massdata"
    masses, abundances, avg = {}, {}, {}
    for line in _block(text, name).split("\n"):
        iso, mass, abundance, weight = line.split(",")
        z, symbol, a = iso.split("-")
        z, a = int(z), int(a)
        if SYMBOLS[z - 1] != symbol:
            raise SystemExit(f"{path}: Z={z} is {symbol}, expected {SYMBOLS[z - 1]}")
        masses[(z, a)] = _value(mass)
        if abundance:
            abundances[(z, a)] = _value(abundance)
        avg[z] = weight
    weights, compositions = {}, {}
    if "element_mass = " in text:
        for line in _block(text, "element_mass").split("\n"):
            fields = line.split()
            weights[int(fields[0])] = (fields[1], fields[2], fields[3], fields[4:])
        z = None
        for line in _block(text, "isotope_abundance").split("\n"):
            if line[0] not in " \t":
                z = int(line.split()[0])
                compositions[z] = {}
            else:
                fields = line.split()
                compositions[z][int(fields[0])] = fields[1:]
    return masses, abundances, avg, weights, compositions


def read_nist(path):
    """qcelemental's copy of NIST SRD 144, a Python dict literal (read, not executed)."""
    text = open(path, encoding="utf-8").read()
    literal = text[text.index("{"):text.rindex("}") + 1]
    data = ast.literal_eval(literal)
    masses = {}
    for symbol, a, mass, label in zip(data["_EE"], data["A"], data["mass"], data["EA"]):
        if label == f"{symbol}{a}":
            masses[(symbol, a)] = mass
    names = dict(zip(data["E"], data["name"]))
    return masses, names


def read_openms(path):
    """OpenMS CHEMISTRY/Elements.xml: {symbol: (Z, name, {A: (mass, abundance%)})}."""
    root = ET.parse(path).getroot()
    out = {}
    for node in root.iter("NODE"):
        items = {i.get("name"): i.get("value") for i in node.findall("ITEM")}
        if "AtomicNumber" not in items:
            continue
        isotopes = {}
        for iso in node.findall("NODE[@name='Isotopes']/NODE"):
            fields = {i.get("name"): i.get("value") for i in iso.findall("ITEM")}
            isotopes[int(iso.get("name"))] = (fields.get("AtomicMass"),
                                             fields.get("RelativeAbundance"))
        out[items["Symbol"]] = (int(items["AtomicNumber"]), items.get("Name"), isotopes)
    return out


def read_chemistry_isotope(path):
    """Chemistry::Isotope's __DATA__: AME1995 masses and 1997 abundances (percent)."""
    lines = open(path, encoding="utf-8").read().split("__DATA__")[1].strip("\n").split("\n")
    masses, abundances = {}, {}
    i = 0
    while lines[i].strip():
        a, z, mass = lines[i].split()
        masses[(int(z), int(a))] = mass
        i += 1
    for line in lines[i + 1:]:
        if line.strip():
            symbol, a, percent = line.split()
            abundances.setdefault(symbol, {})[int(a)] = percent
    return masses, abundances


# ---------------------------------------------------------------------------------------------
# Number helpers (Decimal throughout, so that no binary rounding gets into the file).

def plain(d):
    """Decimal -> shortest plain text: '1.0078250319000' -> '1.0078250319', '12.0' -> '12'."""
    text = format(d, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def percent(fraction_text):
    """'0.932581' -> Decimal('93.2581') exactly, by moving the point."""
    return Decimal(fraction_text).scaleb(2)


def last_digit(text):
    """Half a unit in the last written place of a number: '24.22' -> 0.005."""
    decimals = len(text.split(".")[1]) if "." in text else 0
    return Decimal(1).scaleb(-decimals) / 2


def same_within_rounding(a_text, b_text):
    return abs(Decimal(a_text) - Decimal(b_text)) <= last_digit(a_text) + last_digit(b_text)


# ---------------------------------------------------------------------------------------------

def build(args):
    fail = Failures()
    notes = []
    ame, _, _, ciaaw_weights, ciaaw_comp = read_periodictable(args.ame2020)
    nist_masses, nist_names = read_nist(args.nist)
    openms = read_openms(args.openms)
    _, old_ab, old_avg, _, _ = read_periodictable(args.old_periodictable)
    ci_masses, ci_ab = read_chemistry_isotope(args.chemistry_isotope)

    if len(SYMBOLS) != 118 or len(set(SYMBOLS)) != 118:
        fail.add("the element list must hold 118 distinct symbols")
    for symbol, name in nist_names.items():
        if symbol in Z_OF and name != NAMES[Z_OF[symbol] - 1] and \
                name not in NAME_VARIANTS.get(NAMES[Z_OF[symbol] - 1], ()):
            fail.add(f"name of {symbol}: NIST says {name}, we say {NAMES[Z_OF[symbol] - 1]}")
    for z, (symbol, name, _, _) in ciaaw_weights.items():
        if symbol != SYMBOLS[z - 1] or name.capitalize() != NAMES[z - 1]:
            fail.add(f"CIAAW table names Z={z} {symbol} {name}")

    # -- atomic weights ------------------------------------------------------------------------
    natural = {z for z in ciaaw_comp}  # the elements with a natural composition
    for z in range(1, 119):
        symbol = SYMBOLS[z - 1]
        if (symbol in WEIGHTS_2021) == (symbol in MASS_NUMBERS):
            fail.add(f"{symbol}: needs exactly one of a weight and a mass number")
        if (symbol in WEIGHTS_2021) != (z in ciaaw_weights):
            fail.add(f"{symbol}: has a standard weight here but not in CIAAW's table, or back")
        if (z in natural) != (symbol in WEIGHTS_2021):
            fail.add(f"{symbol}: a standard weight goes with a natural composition")
    for symbol, weight in WEIGHTS_2021.items():
        z = Z_OF[symbol]
        _, _, ciaaw, extra = ciaaw_weights[z]
        full = _value(ciaaw)
        if symbol in WEIGHT_INTERVALS:
            low, high = WEIGHT_INTERVALS[symbol]
            # the periodictable table writes the conventional value first, then the interval
            if Decimal(full) != Decimal(weight):
                fail.add(f"{symbol}: conventional weight {weight}, CIAAW table {full}")
            if not extra or extra[0] != f"[{low},{high}]":
                fail.add(f"{symbol}: interval [{low},{high}], CIAAW table {extra}")
            # the conventional value is rounded: O 15.999 and Tl 204.38 fall just short of
            # their intervals' lower bounds
            if not Decimal(low) - last_digit(weight) <= Decimal(weight) <= Decimal(high):
                fail.add(f"{symbol}: {weight} outside its interval")
        else:
            if extra and extra[0].startswith("["):
                fail.add(f"{symbol}: CIAAW gives an interval {extra[0]}")
            quantum = Decimal(1).scaleb(-len(weight.split(".")[1]))
            abridged = Decimal(full).quantize(quantum, rounding=ROUND_HALF_UP)
            if abridged != Decimal(weight):
                fail.add(f"{symbol}: abridged {weight}, CIAAW {full} rounds to {abridged}")
        old = _value(old_avg[z])
        if old is not None and abs(Decimal(old) - Decimal(weight)) > Decimal("0.01"):
            notes.append(f"weight of {symbol}: {weight} (2021) against {old} (2001 table)")
    for symbol, a in MASS_NUMBERS.items():
        z = Z_OF[symbol]
        if (z, a) not in ame and (symbol, a) not in nist_masses:
            fail.add(f"{symbol}-{a} is in neither the AME2020 nor the NIST table")
        old = old_avg[z]
        if old != f"[{a}]":
            notes.append(f"mass number of {symbol}: {a}, periodictable has {old}")

    # -- compositions and masses ---------------------------------------------------------------
    lines = []
    agreeing_masses = agreeing_abundances = 0
    for z in range(1, 119):
        symbol, name = SYMBOLS[z - 1], NAMES[z - 1]
        if symbol in MASS_NUMBERS:
            lines.append(f"{symbol} {MASS_NUMBERS[symbol]} {name}")
            continue
        comp = ciaaw_comp[z]
        isotopes = {}
        if symbol in REPRESENTATIVE_INTERVAL:
            chosen = REPRESENTATIVE_INTERVAL[symbol]
            if set(chosen) != set(comp):
                fail.add(f"{symbol}: isotopes {sorted(chosen)}, CIAAW {sorted(comp)}")
            for a, value in chosen.items():
                ranges = [f for f in comp.get(a, []) if f.startswith("[")]
                if not ranges:
                    # CIAAW gives a value (N, Ar, Pb): ours must agree within its uncertainty
                    # or within a tenth of a percent for a routine representative value
                    ciaaw_value = percent(_value(comp[a][0]))
                    if abs(ciaaw_value - Decimal(value)) > Decimal("0.01"):
                        notes.append(f"{symbol}-{a}: {value} %, CIAAW 2021 {ciaaw_value} %")
                    if abs(ciaaw_value - Decimal(value)) > Decimal("0.1"):
                        fail.add(f"{symbol}-{a}: {value} % against CIAAW {ciaaw_value} %")
                    continue
                low, high = (percent(x) for x in ranges[0][1:-1].split(","))
                slack = RANGE_SLACK.get((symbol, a), Decimal(0))
                if not low - slack <= Decimal(value) <= high + slack:
                    fail.add(f"{symbol}-{a}: {value} % outside the 2021 range [{low}, {high}]")
                if slack and not low <= Decimal(value) <= high:
                    notes.append(f"{symbol}-{a}: {value} % lies within its uncertainty of the "
                                 f"2021 range [{low}, {high}] %")
            isotopes = {a: Decimal(v) for a, v in chosen.items()}
        else:
            for a, fields in comp.items():
                value = _value(fields[0])
                if value is None:
                    fail.add(f"{symbol}-{a}: only a range in the CIAAW table")
                    continue
                isotopes[a] = percent(value)

        total = sum(isotopes.values())
        if symbol not in REPRESENTATIVE_INTERVAL and abs(total - 100) > Decimal("0.005"):
            # CIAAW's rounded Hf composition adds up to 100.011 %: scale it to 100 %, a change
            # far inside each value's uncertainty, as isotope patterns need a whole molecule
            notes.append(f"{symbol}: CIAAW composition adds up to {total} %, scaled to 100 %")
            isotopes = {a: (v * 100 / total).quantize(Decimal("0.0001"))
                        for a, v in isotopes.items()}
            total = sum(isotopes.values())
        if abs(total - 100) > Decimal("0.01"):
            fail.add(f"{symbol}: abundances add up to {total}")

        # the older tables: OpenMS (NIST ~2005), periodictable 1.6.0 and Chemistry::Isotope
        # (IUPAC 1997)
        om = openms.get(symbol, (None, None, {}))[2]
        older = [
            ("OpenMS", {a: v[1] for a, v in om.items() if v[1] and Decimal(v[1]) > 0}),
            ("periodictable 1.6.0", {a: v for (zz, a), v in old_ab.items() if zz == z}),
            ("Chemistry::Isotope", ci_ab.get(symbol, {})),
        ]
        confirmed, disagreed = set(), False
        for source, table in older:
            if source == "OpenMS" and symbol in OPENMS_GAPS:
                continue
            for a, value in isotopes.items():
                old = table.get(a)
                if old is not None and same_within_rounding(plain(value), old):
                    agreeing_abundances += 1
                    confirmed.add(a)
                else:
                    disagreed = True
                    if symbol not in REVISED_COMPOSITIONS:
                        fail.add(f"{symbol}-{a}: {plain(value)} %, {source} {old}")
            for a in table:
                if a not in isotopes:
                    disagreed = True
                    if symbol not in REVISED_COMPOSITIONS:
                        fail.add(f"{symbol}-{a}: in {source} only")
        if symbol not in REVISED_COMPOSITIONS and confirmed != set(isotopes):
            fail.add(f"{symbol}: no older table confirms {sorted(set(isotopes) - confirmed)}")
        if symbol in REVISED_COMPOSITIONS and not disagreed:
            fail.add(f"{symbol}: listed as revised but the older tables agree")

        fields = [symbol, WEIGHTS_2021[symbol], name]
        mean = Decimal(0)
        for a in sorted(isotopes):
            mass = ame.get((z, a))
            if mass is None:
                fail.add(f"{symbol}-{a}: no AME2020 mass")
                continue
            nist = nist_masses.get((symbol, a))
            if nist is None or abs(Decimal(nist) - Decimal(mass)) > MASS_TOLERANCE_NIST:
                fail.add(f"{symbol}-{a}: AME2020 {mass}, NIST {nist}")
            else:
                agreeing_masses += 1
                if abs(Decimal(nist) - Decimal(mass)) > Decimal("1e-6"):
                    notes.append(f"mass of {symbol}-{a}: AME2020 {plain(Decimal(mass))}, "
                                 f"NIST (AME2016) {nist}")
            old = ci_masses.get((z, a))
            if old is None or abs(Decimal(old) - Decimal(mass)) > MASS_TOLERANCE_AME1995:
                fail.add(f"{symbol}-{a}: AME2020 {mass}, AME1995 {old}")
            if len(plain(Decimal(mass)).partition(".")[2]) < 6 and (z, a) != (6, 12):
                fail.add(f"{symbol}-{a}: mass {mass} has fewer than 6 decimals")
            fields += [plain(Decimal(mass)), plain(isotopes[a])]
            mean += Decimal(mass) * isotopes[a] / 100

        # the composition must give back the atomic weight
        full = Decimal(_value(ciaaw_weights[z][2]))
        if symbol in WEIGHT_INTERVALS:
            low, high = (Decimal(x) for x in WEIGHT_INTERVALS[symbol])
            if not low <= mean <= high:
                fail.add(f"{symbol}: composition gives {mean:.6f}, outside [{low}, {high}]")
        else:
            unc = ciaaw_weights[z][2].split("(")[1].rstrip(")")
            digits = len(_value(ciaaw_weights[z][2]).partition(".")[2])
            allowed = max(Decimal(unc).scaleb(-digits) if "." not in unc else Decimal(unc),
                          Decimal("0.0005"))
            if abs(mean - full) > allowed:
                fail.add(f"{symbol}: composition gives {mean:.6f}, weight {full}")
        lines.append(" ".join(fields))

    d_mass = plain(Decimal(ame[(1, 2)]))
    lines.append(f"{DEUTERIUM[0]} {d_mass} {DEUTERIUM[1]} {d_mass} 100")

    for symbol in REVISED_COMPOSITIONS:
        if symbol not in Z_OF:
            fail.add(f"unknown element {symbol} in REVISED_COMPOSITIONS")
    if fail.items:
        for item in fail.items:
            print("FAIL", item, file=sys.stderr)
        raise SystemExit(f"{len(fail.items)} disagreements; nothing written")
    for note in notes:
        print("note:", note)
    print(f"{agreeing_masses} isotope masses agree with NIST SRD 144 within "
          f"{MASS_TOLERANCE_NIST} u; {agreeing_abundances} abundance comparisons with the older "
          f"tables agree within rounding")
    return [HEADER] + lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--ame2020", required=True,
                        help="periodictable/mass.py of python3-periodictable 2.0.2 (AME2020, "
                             "CIAAW 2021)")
    parser.add_argument("--nist", required=True,
                        help="qcelemental/data/nist_2011_atomic_weights.py (NIST SRD 144)")
    parser.add_argument("--openms", required=True, help="openms CHEMISTRY/Elements.xml")
    parser.add_argument("--old-periodictable", required=True,
                        help="periodictable/mass.py of python3-periodictable 1.6.0")
    parser.add_argument("--chemistry-isotope", required=True,
                        help="Chemistry/Isotope.pm of libchemistry-isotope-perl")
    parser.add_argument("-o", "--output", help="where to write the table (default: stdout)")
    args = parser.parse_args()
    text = "\n".join(build(args)) + "\n"
    text.encode("ascii")  # the table is plain ASCII
    if args.output:
        with open(args.output, "w", encoding="ascii", newline="\n") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
