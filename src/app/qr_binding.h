// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tisnar {

class CardController;
class MainWindow;

/// Connects "Добавить QR-код" (menus "Объект" and "Дизайн", the picture drop-down).
void bindQrCode(MainWindow& window, CardController& controller);

}  // namespace tisnar
