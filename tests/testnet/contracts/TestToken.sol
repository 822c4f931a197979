// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// The read side of an ERC-20 with the decimals given at deployment, and an
// open mint so that a test can give any holder any balance.
contract TestToken {
    uint8 public immutable decimals;
    mapping(address => uint256) public balanceOf;

    constructor(uint8 decimals_) {
        decimals = decimals_;
    }

    function mint(address to, uint256 amount) external {
        balanceOf[to] += amount;
    }
}
