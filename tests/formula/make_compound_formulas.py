#!/usr/bin/python3
"""Writes compound_formulas.txt: molecular formulas of real compounds for the ranking
evaluation of the formula finder, taken from the NCI structures that Debian's rdkit-data ships
and converted with RDKit (python3-rdkit). Run once; the test reads the committed file.

Kept: single neutral molecules of C, H, N, O, S, P, F, Cl, Br and I within the finder's default
element ranges, monoisotopic mass 150-800 Da, each formula once; the first 200 of each mass bin
(150-300, 300-500, 500-800) in file order.
"""
import sys
from rdkit import Chem, RDLogger
from rdkit.Chem import Descriptors, rdMolDescriptors

RDLogger.DisableLog("rdApp.*")
SOURCE = "/usr/share/RDKit/Data/NCI/first_5K.smi"
RANGES = {"C": 100, "H": 200, "N": 10, "O": 20, "S": 5, "P": 3, "F": 10, "Cl": 5, "Br": 3, "I": 3}
BINS = [(150, 300), (300, 500), (500, 800)]
PER_BIN = 200


def counts(mol):
    result = {}
    for atom in Chem.AddHs(mol).GetAtoms():
        result[atom.GetSymbol()] = result.get(atom.GetSymbol(), 0) + 1
    return result


def main():
    seen = set()
    chosen = {b: [] for b in BINS}
    with open(SOURCE) as source:
        for line in source:
            fields = line.split()
            if not fields or "." in fields[0]:
                continue
            mol = Chem.MolFromSmiles(fields[0])
            if mol is None or Chem.GetFormalCharge(mol) != 0:
                continue
            if any(a.GetNumRadicalElectrons() for a in mol.GetAtoms()):
                continue
            c = counts(mol)
            if any(s not in RANGES or n > RANGES[s] for s, n in c.items()) or "C" not in c:
                continue
            formula = rdMolDescriptors.CalcMolFormula(mol)
            mass = Descriptors.ExactMolWt(mol)
            if formula in seen:
                continue
            for low, high in BINS:
                if low <= mass < high and len(chosen[(low, high)]) < PER_BIN:
                    seen.add(formula)
                    chosen[(low, high)].append((formula, mass))
    out = open(sys.argv[1] if len(sys.argv) > 1 else "compound_formulas.txt", "w")
    out.write("# formula monoisotopic_mass (RDKit ExactMolWt), NCI structures of rdkit-data\n")
    for b in BINS:
        for formula, mass in chosen[b]:
            out.write(f"{formula} {mass:.6f}\n")


main()
