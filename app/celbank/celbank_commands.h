// Filling the current sheet's CelBanks from files: what the CelBank window's buttons do.
// Each refreshes the windows and takes the undo snapshot; a failure is pending and changes nothing.
#pragma once

namespace movra {

/// Asks for a file and imports it, its folder or a sheet into a CelBank. A cancel is no failure.
bool cmCelBankImport(int celBank);

/// Reads the current CelBank's cels again. With no cels there is nothing to do.
bool cmCelBankReload();

/// Empties the current CelBank, once the user has agreed.
bool cmCelBankDeleteImages();

} // namespace movra
